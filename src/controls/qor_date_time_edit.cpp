#include "controls/qor_date_time_edit.h"

#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>

#include "platform/qt/program_locale.h"

namespace {

// Selects the section the text cursor stands in once a click into the text is over. A
// drag that selected text itself keeps its selection.
class SectionClickSelector : public QObject {
public:
    explicit SectionClickSelector(QDateTimeEdit& edit) : QObject(&edit), edit_(edit) {
        edit.installEventFilter(this);
        if (QLineEdit* line = edit.findChild<QLineEdit*>()) line->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        auto* line = qobject_cast<QLineEdit*>(watched);
        if (!line || line->hasSelectedText()) return false;
        QDateTimeEdit::Section section = edit_.currentSection();
        if (section == QDateTimeEdit::NoSection) section = edit_.sectionAt(0);
        edit_.setSelectedSection(section);
        return false;
    }

private:
    QDateTimeEdit& edit_;
};

}  // namespace

CQorDateEdit::CQorDateEdit(QWidget* parent) : QDateEdit(QDate::currentDate(), parent) {
    // The calendar popup names months and weekdays in the program's language, not the user's.
    setLocale(ProgramLocale());
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    new SectionClickSelector(*this);
}

CQorTimeEdit::CQorTimeEdit(QWidget* parent) : QTimeEdit(parent), m_date(DateTime::Now()) {
    setLocale(ProgramLocale());
    setDisplayFormat(QStringLiteral("HH:mm"));
    setCalendarPopup(false);
    new SectionClickSelector(*this);
    SetDateTime(m_date);
}

void CQorTimeEdit::SetDateTime(const DateTime& value) {
    if (value.IsValid()) m_date = value;
    setTime(ToQTime(value));
}

DateTime CQorTimeEdit::GetDateTime() const {
    const QTime t = time();
    const DateTime d = m_date.IsValid() ? m_date : DateTime::Now();
    return DateTime::FromFields(d.GetYear(), d.GetMonth(), d.GetDay(), t.hour(), t.minute());
}
