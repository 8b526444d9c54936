#pragma once
#include <QList>
#include <QLoggingCategory>
#include <QString>

// Records every log line written while it lives, instead of printing it; filter rules set through
// it are undone when it goes.
class LogCapture {
public:
    struct Line {
        QString category;
        QtMsgType type;
        QString text;
    };

    LogCapture() : mPrevious(qInstallMessageHandler(&LogCapture::Record)) { Active() = this; }
    ~LogCapture()
    {
        qInstallMessageHandler(mPrevious);
        Active() = nullptr;
        if (mRulesSet)
            QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // As QT_LOGGING_RULES would, e.g. "brevant.core.warning=false".
    void SetRules(const QString &rules)
    {
        QLoggingCategory::setFilterRules(rules);
        mRulesSet = true;
    }

    // The lines of one category.
    QList<Line> In(const QString &category) const
    {
        QList<Line> found;
        for (const Line &line : lines)
            if (line.category == category)
                found.append(line);
        return found;
    }

    // Whether any line holds text.
    bool Holds(const QString &text) const
    {
        for (const Line &line : lines)
            if (line.text.contains(text))
                return true;
        return false;
    }

    QList<Line> lines;

private:
    static LogCapture *&Active()
    {
        static LogCapture *active = nullptr;
        return active;
    }
    static void Record(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (LogCapture *capture = Active())
            capture->lines.append({QString::fromUtf8(context.category ? context.category : ""), type, text});
    }

    QtMessageHandler mPrevious;
    bool mRulesSet = false;
};
