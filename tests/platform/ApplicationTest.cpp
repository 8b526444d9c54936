#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "platform/Application.h"

TEST(Application, ExceptionInSlotReachesHandlerAndLoopGoesOn)
{
    auto *app = qobject_cast<platform::Application *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    QStringList reported;
    auto saved = app->UnhandledException;
    app->UnhandledException = [&](const QString &text) { reported.append(text); };

    QObject context;
    QTimer::singleShot(0, &context, [] { throw std::runtime_error("cue file unreadable"); });
    bool later = false;
    QTimer::singleShot(20, &context, [&] { later = true; });

    EXPECT_TRUE(waitUntil([&] { return later; }));
    app->UnhandledException = saved;
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first(), "cue file unreadable");
}

TEST(Application, DefaultHandlerShowsTheErrorThroughTheUi)
{
    QObject context;
    QTimer::singleShot(0, &context, [] { throw 42; });
    EXPECT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().messages.first().explanation, "Unknown exception");
}
