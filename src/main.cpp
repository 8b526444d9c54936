/*
 * Passes the arguments to Startup::Main, whose result becomes the exit code.
 */
#include "app/Startup.h"

int main(int argc, char **argv)
{
    return Startup::Main(argc, argv);
}
