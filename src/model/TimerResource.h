#pragma once
#include <QList>

#include "model/Resource.h"

// Runs a command line at a clock time or at an offset from sunset or sunrise: once, as an on/off
// pair, repeatedly, or on an hourly schedule; every day, between two dates or on day patterns.
class TimerResource : public Resource {
public:
    QString ClassName() const override { return QStringLiteral("TimerResource"); }
    // The 48-byte header, TimerMemoryBlock. The six date fields are big-endian under the
    // pattern day type and little-endian otherwise, as the device expects.
    struct TimerMemoryBlock {
        static constexpr qsizetype kSize = 48;
        static constexpr qsizetype kTimerType = 2;
        static constexpr qsizetype kOffType = 3;
        static constexpr qsizetype kEnabled = 4;
        static constexpr qsizetype kDayType = 5;
        static constexpr qsizetype kRepeatSeconds = 6;
        static constexpr qsizetype kTime = 8;
        static constexpr qsizetype kOffTime = 12;
        static constexpr qsizetype kDay1 = 16;
        static constexpr qsizetype kDay2 = 32;
        // Within a day block.
        static constexpr qsizetype kDotw = 0;
        static constexpr qsizetype kWeeks = 1;
        static constexpr qsizetype kMonths = 2;
        static constexpr qsizetype kDays = 4;
        static constexpr qsizetype kYear = 8;
    };
    static constexpr int64_t kPatternDays = 2;
    static constexpr int16_t kHourlySchedule = -1;

    // Constructor(): number -1, enabled.
    TimerResource();

    QString FileExtension() const override;
    std::shared_ptr<Resource> NewInstance() const override;
    QByteArray StringValue() const override;
    void StringValue(const QByteArray &record) override;
    bool IsWhole(const QByteArray &record) const override;

    // Summary texts of the timer list.
    QString Date1Str() const;
    QString Date2Str() const;
    QString DaysStr() const;
    QString DOTWStr() const;
    QString Time1Str() const;
    QString Time2Str() const;

    QString name;
    uint8_t enabled = 1;
    // 0 clock time, 1 sunset, 2 sunrise.
    int64_t timerType = 0;
    int64_t time = 0;
    // 0 none, 1 clock time, 2 duration after the on time, 3 sunset, 4 sunrise.
    int64_t offType = 0;
    int64_t offTime = 0;
    // 0 none, positive: repeat every that many seconds, -1: hourly schedule.
    int16_t repeatSeconds = 0;
    // Seconds within each hour; stored only for an hourly schedule.
    QList<int16_t> hourlySchedule;
    QString activateAction;
    QString deactivateAction;
    // 0 every day, 1 between two dates, 2 day patterns.
    int64_t dayType = 0;
    uint8_t day1_dotw = 0;
    int8_t day1_weeks = 0;
    uint16_t day1_months = 0;
    uint32_t day1_days = 0;
    uint32_t day1_year = 0;
    uint8_t day2_dotw = 0;
    int8_t day2_weeks = 0;
    uint16_t day2_months = 0;
    uint32_t day2_days = 0;
    uint32_t day2_year = 0;
};
