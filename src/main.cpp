#include "app/App.h"
#include "app/NavigatorWindow.h"

int main(int argc, char **argv)
{
    App app(argc, argv);
    app.QuitOnTerminationSignals();
    NavigatorWindow window;
    window.show();
    return app.exec();
}
