// Every date and time field of every view and dialog shows its value as 2026-12-13 and
// 08:05 whatever the user's locale, under the plain C locale and under a German one.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLocale>
#include <QTimeEdit>

#include <clocale>
#include <string>
#include <vector>

#include "support/qt/window_walker.h"

namespace {

// The C library's and Qt's default locale switched for the guard's lifetime, as a user's
// LC_ALL switches both. active() is false where the system has no such locale.
class ScopedUserLocale {
public:
    ScopedUserLocale(const char* cName, const QLocale& qt)
        : savedC_(std::setlocale(LC_ALL, nullptr)), savedQt_(QLocale()) {
        active_ = std::setlocale(LC_ALL, cName) != nullptr;
        QLocale::setDefault(qt);
    }
    ~ScopedUserLocale() {
        std::setlocale(LC_ALL, savedC_.c_str());
        QLocale::setDefault(savedQt_);
    }
    ScopedUserLocale(const ScopedUserLocale&) = delete;
    ScopedUserLocale& operator=(const ScopedUserLocale&) = delete;
    bool active() const { return active_; }

private:
    std::string savedC_;
    QLocale savedQt_;
    bool active_ = false;
};

QString Digits(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

// The faults of every date and time field the walk meets; counts the fields seen.
std::vector<std::string> FieldFaults(int& fields) {
    std::vector<std::string> faults;
    WindowWalk walk;
    walk.visit = [&](const WalkedWindow& w) {
        if (w.minimumSize) return;
        for (QDateTimeEdit* edit : w.widget->findChildren<QDateTimeEdit*>()) {
            if (!w.widget->isAncestorOf(edit) || !edit->isVisibleTo(w.widget)) continue;
            ++fields;
            QString want;
            if (qobject_cast<QTimeEdit*>(edit)) {
                want = Digits(edit->time().hour(), 2) + ":" + Digits(edit->time().minute(), 2);
            } else if (qobject_cast<QDateEdit*>(edit)) {
                const QDate d = edit->date();
                want = Digits(d.year(), 4) + "-" + Digits(d.month(), 2) + "-" + Digits(d.day(), 2);
            } else {
                faults.push_back((w.name + ": a field of date and time together").toStdString());
                continue;
            }
            if (edit->text() != want)
                faults.push_back((w.name + ": shows \"" + edit->text() + "\" for " + want).toStdString());
        }
    };
    WalkEveryWindow(walk);
    return faults;
}

TEST(DateTimeFields, FixedFormatsWhateverTheLocale) {
    struct Case {
        const char* cName;
        QLocale qt;
    };
    for (const Case& c : {Case{"C.UTF-8", QLocale::c()}, Case{"de_DE.UTF-8", QLocale(QLocale::German, QLocale::Germany)}}) {
        const ScopedUserLocale locale(c.cName, c.qt);
        if (!locale.active()) {
            ADD_FAILURE() << c.cName << " is not installed";
            continue;
        }
        SCOPED_TRACE(c.cName);
        int fields = 0;
        const std::vector<std::string> faults = FieldFaults(fields);
        // School term, bell schedule (two times, a date), substitutes (range, print date,
        // the add dialog's date), holidays, the statistic's range, sessions and items.
        EXPECT_GE(fields, 16);
        std::string all;
        for (const std::string& f : faults) all += f + "\n";
        EXPECT_TRUE(faults.empty()) << all;
    }
}

}  // namespace
