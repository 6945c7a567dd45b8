/*
 * Builds the band of three group boxes: the daily limits for a weekday or the whole week, the
 * weekly limit at one period, and the weekly limit in one half-day. The combos are filled from
 * ResListItem lists with their signals blocked, so filling never reports a change. Entries meaning
 * "all" carry kAllEntriesData as their data. Each combo's index change and each edit's Edited
 * signal is passed on as a band signal for the view to act on. The Read methods return nothing
 * when an edit holds no integer.
 */
#include "views/restrictions/res_limit_band.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "controls/integer_edit.h"
#include "platform/qt/qt_text.h"
#include "views/entry/core/entry_rules.h"
#include "views/restrictions/core/restriction_lists.h"

namespace {

// Each edit accepts 0 to high, starts at 0 and is 56 pixels wide; the wrap flag is set for the
// daily edits and not for the weekly ones.
CIntegerEdit* MakeEdit(QWidget* parent, int high, bool wrap) {
    auto* e = new CIntegerEdit(parent);
    e->SetRange(0, high, wrap);
    e->SetValue(0);
    e->setFixedWidth(56);
    return e;
}

void FillCombo(QComboBox& combo, const std::vector<ResListItem>& items) {
    // Without the blocker, clear, addItem and setCurrentIndex would emit currentIndexChanged, and
    // the view would show or save values for a combo that is half filled.
    const QSignalBlocker block(&combo);
    combo.clear();
    // An "all" entry stores kAllEntriesData instead of its value, so ComboValue and DayTargets can
    // tell it apart from a real number.
    for (const ResListItem& i : items) combo.addItem(ToQString(i.text), i.all ? kAllEntriesData : i.value);
    combo.setCurrentIndex(-1);
}

// Returns nothing when no entry is chosen or when the "all" entry is chosen; otherwise it returns
// the stored integer.
std::optional<int> ComboValue(const QComboBox& combo) {
    if (combo.currentIndex() < 0) return std::nullopt;
    const int v = combo.currentData().toInt();
    if (v == kAllEntriesData) return std::nullopt;
    return v;
}

}  // namespace

// The maxima are 10 for each half-day edit, 15 for the whole day, 20 for the weekly period limit
// and 50 for the weekly half-day limit.
CResLimitBand::CResLimitBand(QWidget* parent)
    : QWidget(parent),
      m_xingqi(new QComboBox(this)),
      m_mor(MakeEdit(this, 10, true)),
      m_aft(MakeEdit(this, 10, true)),
      m_eve(MakeEdit(this, 10, true)),
      m_day(MakeEdit(this, 15, true)),
      m_kejieWubie(new QComboBox(this)),
      m_kejie(new QComboBox(this)),
      m_weekKejie(MakeEdit(this, 20, false)),
      m_wubie(new QComboBox(this)),
      m_weekWubie(MakeEdit(this, 50, false)) {
    auto* dayBox = new QGroupBox(QStringLiteral("每天最多节数限制"), this);
    auto* dayGrid = new QGridLayout(dayBox);
    // The weekday combo spans all four columns of row 0; below it, label and edit pairs fill two
    // rows.
    dayGrid->addWidget(m_xingqi, 0, 0, 1, 4);
    dayGrid->addWidget(new QLabel(QStringLiteral("上午"), dayBox), 1, 0);
    dayGrid->addWidget(m_mor, 1, 1);
    dayGrid->addWidget(new QLabel(QStringLiteral("下午"), dayBox), 1, 2);
    dayGrid->addWidget(m_aft, 1, 3);
    dayGrid->addWidget(new QLabel(QStringLiteral("晚上"), dayBox), 2, 0);
    dayGrid->addWidget(m_eve, 2, 1);
    dayGrid->addWidget(new QLabel(QStringLiteral("全天"), dayBox), 2, 2);
    dayGrid->addWidget(m_day, 2, 3);

    auto* kejieBox = new QGroupBox(QStringLiteral("全周课节最多节数"), this);
    auto* kejieGrid = new QGridLayout(kejieBox);
    kejieGrid->addWidget(new QLabel(QStringLiteral("午  别"), kejieBox), 0, 0);
    kejieGrid->addWidget(m_kejieWubie, 0, 1);
    kejieGrid->addWidget(new QLabel(QStringLiteral("课  节"), kejieBox), 1, 0);
    kejieGrid->addWidget(m_kejie, 1, 1);
    kejieGrid->addWidget(new QLabel(QStringLiteral("节数"), kejieBox), 2, 0);
    kejieGrid->addWidget(m_weekKejie, 2, 1);

    auto* wubieBox = new QGroupBox(QStringLiteral("全周午别最多节数"), this);
    auto* wubieGrid = new QGridLayout(wubieBox);
    wubieGrid->addWidget(new QLabel(QStringLiteral("午  别"), wubieBox), 0, 0);
    wubieGrid->addWidget(m_wubie, 0, 1);
    wubieGrid->addWidget(new QLabel(QStringLiteral("节数"), wubieBox), 1, 0);
    wubieGrid->addWidget(m_weekWubie, 1, 1);

    // With zero margins and a trailing stretch, the three boxes sit flush on the left of the band.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(dayBox);
    row->addWidget(kejieBox);
    row->addWidget(wubieBox);
    row->addStretch(1);

    // The index is dropped, because the view reads the combos again through the band's getters.
    connect(m_xingqi, &QComboBox::currentIndexChanged, this, [this](int) { Q_EMIT xingqiChanged(); });
    connect(m_kejieWubie, &QComboBox::currentIndexChanged, this, [this](int) { Q_EMIT kejieWubieChanged(); });
    connect(m_kejie, &QComboBox::currentIndexChanged, this, [this](int) { Q_EMIT kejieChanged(); });
    connect(m_wubie, &QComboBox::currentIndexChanged, this, [this](int) { Q_EMIT wubieChanged(); });
    // All four daily edits share one signal, since ReadDayLimits reads and writes the four values
    // together.
    for (CIntegerEdit* e : {m_mor, m_aft, m_eve, m_day})
        connect(e, &CIntegerEdit::Edited, this, [this] { Q_EMIT dayLimitEdited(); });
    connect(m_weekKejie, &CIntegerEdit::Edited, this, [this] { Q_EMIT weekKejieEdited(); });
    connect(m_weekWubie, &CIntegerEdit::Edited, this, [this] { Q_EMIT weekWubieEdited(); });
}

// FillCombo leaves nothing selected; index 0 is then selected under a second blocker, so filling
// sends no xingqiChanged.
void CResLimitBand::FillXingqiCombo(const XingqiInfoIndex& days) {
    FillCombo(*m_xingqi, WeekdayItems(days));
    const QSignalBlocker block(m_xingqi);
    m_xingqi->setCurrentIndex(0);
}

void CResLimitBand::FillWubieCombos(const jgSchoolInfo& info) {
    const std::vector<ResListItem> items = WubieItems(info);
    FillCombo(*m_kejieWubie, items);
    FillCombo(*m_wubie, items);
}

void CResLimitBand::FillKejieCombo(const SchoolStructure& school) {
    const std::optional<int> wubie = KejieWubie();
    // When no half-day is chosen, the period combo is emptied, and so it also reports nothing.
    FillCombo(*m_kejie, wubie ? KejieItems(school, *wubie) : std::vector<ResListItem>{});
}

// Each combo entry is marked as "all" or not, and ResolveListTargets turns the current index into
// the day to show and the days to write.
ListTargets<int> CResLimitBand::DayTargets() const {
    std::vector<TargetEntry<int>> entries;
    for (int i = 0; i < m_xingqi->count(); ++i) {
        const int v = m_xingqi->itemData(i).toInt();
        entries.push_back({v == kAllEntriesData, v});
    }
    return ResolveListTargets(entries, m_xingqi->currentIndex());
}

std::optional<int> CResLimitBand::KejieWubie() const { return ComboValue(*m_kejieWubie); }
std::optional<int> CResLimitBand::Kejie() const { return ComboValue(*m_kejie); }
std::optional<int> CResLimitBand::WeekWubie() const { return ComboValue(*m_wubie); }

void CResLimitBand::ShowDayLimits(const DayLimits& l) {
    m_mor->SetValue(l.mornum);
    m_aft->SetValue(l.aftnum);
    m_eve->SetValue(l.evenum);
    m_day->SetValue(l.daynum);
}

void CResLimitBand::ShowWeekKejieNum(int num) { m_weekKejie->SetValue(num); }
void CResLimitBand::ShowWeekWubieNum(int num) { m_weekWubie->SetValue(num); }

// Reads the four edits in the order morning, afternoon, evening, whole day; at the first failure
// it stops, and the fields already read are dropped.
std::optional<DayLimits> CResLimitBand::ReadDayLimits() {
    DayLimits l;
    for (auto [edit, field] : {std::pair{m_mor, &DayLimits::mornum}, std::pair{m_aft, &DayLimits::aftnum},
                               std::pair{m_eve, &DayLimits::evenum}, std::pair{m_day, &DayLimits::daynum}}) {
        const std::optional<int> v = edit->Read();
        if (!v) return std::nullopt;
        // The member pointer paired with the edit picks which DayLimits field receives the value.
        l.*field = *v;
    }
    return l;
}

std::optional<int> CResLimitBand::ReadWeekKejieNum() { return m_weekKejie->Read(); }
std::optional<int> CResLimitBand::ReadWeekWubieNum() { return m_weekWubie->Read(); }
