#pragma once
#include <QString>
#include <cstdint>

#include "platform/Canvas.h"

// One line of command-language text as the program parses it, in coloured boxes on a light
// background, after a grey "Line n:" label; or a message in place of the line.
class KelscriptDisplay : public platform::Canvas {
    Q_OBJECT
public:
    explicit KelscriptDisplay(QWidget *parent = nullptr);

    // Every assignment repaints, also of the value already held.
    QString codeString() const { return mCodeString; }
    void codeString(const QString &value);
    // 0 or less: no label.
    int64_t lineNumber() const { return mLineNumber; }
    void lineNumber(int64_t value);
    // Drawn instead of the line when not empty.
    QString overrideString() const { return mOverrideString; }
    void overrideString(const QString &value);

protected:
    virtual void Event_Paint(platform::Graphics &g);
    void Paint(platform::Graphics &g) override;

private:
    QString mCodeString;
    int64_t mLineNumber = 0;
    QString mOverrideString;
};
