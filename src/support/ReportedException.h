#pragma once
#include <QString>
#include <QStringList>
#include <exception>

// What a crash report shows of an exception: its class as the run-time type information names it,
// its number, its message and the stack it was raised on (innermost routine first).
struct ReportedException {
    QString className;
    int errorNumber = 0;
    QString message;
    QStringList stack;

    static ReportedException From(std::exception_ptr error);
};
