/*
 * Keeps three lists of mini timetable windows for classes, teachers and classrooms. Each entry
 * holds a guarded pointer to its window, plus the full name and key it was opened for. Show brings
 * an existing live window forward, or opens a new cascaded, floating window and fills it. Fill
 * looks the key up again in the document's working tables and writes each time slot's texts and
 * lessons into the window; it closes the window when the key is gone. Entries whose window was
 * deleted are dropped whenever Show or Fill reaches them.
 */
#include "controls/guanli_xiaokebiao.h"

#include "controls/core/cell_texts.h"
#include "controls/display_min_biao_ctrl.h"
#include "controls/floating_window.h"
#include "document/course_doc.h"

CGuanliXiaokebiao::~CGuanliXiaokebiao() { CloseAll(); }

// Any kind other than 1 or 2 maps to the classroom list, so callers must keep kind within 1 to 3.
std::vector<CDisplayMinBiao>& CGuanliXiaokebiao::Entries(int kind) {
    return kind == 1 ? banjis : kind == 2 ? teachers : jiaoshiBanjis;
}

// Returns the first entry with the key, or -1. Show reuses a live entry rather than adding a
// second one for the same key.
int CGuanliXiaokebiao::Find(const std::vector<CDisplayMinBiao>& entries, const std::string& key) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].key == key) return static_cast<int>(i);
    return -1;
}

bool CGuanliXiaokebiao::LookUp(int kind, const std::string& key, std::string& name, std::string& id) const {
    if (!doc) return false;
    const CourseDocData& d = doc->Data();
    // On a hit, take sets name to the row's full name and id to its ID; on a miss both outputs are
    // left untouched.
    const auto take = [&](const auto& table) {
        const int i = table.FindById(key);
        if (i < 0) return false;
        name = table.GetAt(i).quancheng;
        id = table.GetAt(i).ID;
        return true;
    };
    switch (kind) {
    case 1: return take(d.BanjiInfo.working);
    case 2: return take(d.TeacherInfo.working);
    case 3: return take(d.JiaoshiBanjiInfo.working);
    default: return false;
    }
}

void CGuanliXiaokebiao::Close(CDisplayMinBiaoCtrl* window) {
    if (!window) return;
    // Deleted later: the call may come from inside the window's own menu.
    window->hide();
    window->deleteLater();
}

void CGuanliXiaokebiao::ShowXiaokebiao(const std::string& key, int kind) {
    if (kind >= 1 && kind <= 3) Show(key, kind);
}

void CGuanliXiaokebiao::Show(const std::string& key, int kind) {
    if (key.empty() || !doc) return;
    std::vector<CDisplayMinBiao>& entries = Entries(kind);
    const int found = Find(entries, key);
    if (found >= 0) {
        if (CDisplayMinBiaoCtrl* w = entries[found].window) {
            w->showNormal();
            qor::ShowOnTop(*w);
            return;
        }
        // The window was deleted and the QPointer is now null, so the stale entry is dropped and a
        // fresh window is opened below.
        entries.erase(entries.begin() + found);
    }
    std::string name, id;
    if (!LookUp(kind, key, name, id)) return;

    const SchoolStructure& school = doc->WorkingSchool();
    // The cascade position advances before the window is created; the owner's height bounds it,
    // and 0 is passed when there is no owner.
    m_next = NextCascade(m_next, owner ? owner->height() : 0);
    auto* w = new CDisplayMinBiaoCtrl(owner);
    w->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                      Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Closing deletes the window, which nulls the entry's QPointer and leaves a dead entry for
    // Show or Fill to remove.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->kind = kind;
    w->manager = this;
    w->setWindowTitle(QString::fromStdString(name + " 的课表"));
    w->ChushiHuaCtrl(school);
    const MiniSize size = MiniWindowSize(kind, school.xingqi.GetCount(), w->GetCtrlHeight(school, 45));
    // Never so small that the school's days or periods scroll.
    w->setGeometry(QRect(QPoint(m_next.x, m_next.y), QSize(size.width, size.height).expandedTo(w->LeastSize())));
    // Without an owner, the window is still shown but floats for no window.
    if (owner) qor::MakeFloating(*w, *owner);
    w->show();
    entries.push_back(CDisplayMinBiao{w, name, key});
    // The entry is pushed before filling so Fill finds it at the last index.
    Fill(kind, static_cast<int>(entries.size()) - 1);
}

void CGuanliXiaokebiao::ReplaceTeacherXiaokebiao(const std::string& key) {
    // If there is no teacher window, or only a dead one, the dead entry is removed and a new
    // window is opened and appended for the key.
    if (teachers.empty() || !teachers[0].window) {
        if (!teachers.empty()) teachers.erase(teachers.begin());
        Show(key, 2);
        return;
    }
    std::string name, id;
    if (!LookUp(2, key, name, id)) return;
    CDisplayMinBiao& entry = teachers[0];
    entry.name = name;
    entry.key = key;
    // Fill can erase entry 0 when its window is dead or its key is no longer found, so the entry
    // is checked again before its window is used.
    Fill(2, 0);
    if (teachers.empty() || teachers[0].key != key) return;
    CDisplayMinBiaoCtrl* w = teachers[0].window;
    w->setWindowTitle(QString::fromStdString(name + " 老师的课程表"));
    w->showNormal();
    qor::ShowOnTop(*w);
}

void CGuanliXiaokebiao::Fill(int kind, int index) {
    std::vector<CDisplayMinBiao>& entries = Entries(kind);
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    CDisplayMinBiaoCtrl* w = entries[index].window;
    if (!w) {
        entries.erase(entries.begin() + index);
        return;
    }
    std::string name, id;
    if (!LookUp(kind, entries[index].key, name, id)) {
        // The class, teacher or classroom is gone: its window goes with it.
        Close(w);
        entries.erase(entries.begin() + index);
        return;
    }
    const CourseDocData& d = doc->Data();
    const CellKind cellKind = static_cast<CellKind>(kind);
    const TimesliceList& slots = doc->WorkingSchool().slots;
    // Slots are visited from last to first, and a slot is written only when GetCellTexts reports
    // apply.
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        const Timeslice& ts = *it;
        const LessonRun run = FindLessonRun(d, cellKind, id, ts);
        const CellTexts texts = GetCellTexts(d, cellKind, OddEvenRoom::LastWithRoom, run.first, run.last, ts);
        if (!texts.apply) continue;
        w->SetKejieText(ts.day, ts.period, ts.wubie, texts.text[0], texts.text[1], texts.kind);
        w->SetKejieCourseAll(ts.day, ts.period, ts.wubie, texts.lesson);
    }
}

void CGuanliXiaokebiao::GengxinAll() {
    // Walking from the last index down means that when Fill erases entry i, it shifts only entries
    // already refilled.
    for (int kind : {1, 2, 3})
        for (int i = static_cast<int>(Entries(kind).size()) - 1; i >= 0; --i) Fill(kind, i);
}

void CGuanliXiaokebiao::CloseAll() {
    for (int kind : {1, 2, 3}) {
        std::vector<CDisplayMinBiao>& entries = Entries(kind);
        // Close only hides the window and schedules its deletion, so the pointers stay valid
        // through this loop; null pointers are ignored.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) Close(it->window);
        entries.clear();
    }
}
