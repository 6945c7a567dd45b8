#pragma once
#include <QTimeEdit>

#include "platform/date_time.h"

// A time picker that keeps the date of the value it shows, so that a picked time is a
// full date-time again.
class CZuoxiTimeEdit : public QTimeEdit {
public:
    explicit CZuoxiTimeEdit(QWidget* parent = nullptr);
    void SetDateTime(const DateTime& value);
    // The held date with the picked hour and minute.
    DateTime GetDateTime() const;

private:
    DateTime m_date;
};
