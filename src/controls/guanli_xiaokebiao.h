#pragma once
// Opens, cascades, refills and closes the mini timetables of one host window: class,
// teacher and classroom windows, each kept with the name and key it shows and floating for
// the host window (controls/floating_window.h). A window the user closed stays in its
// array as a dead entry (null pointer) until the manager next touches that entry.
#include <QPointer>
#include <string>
#include <vector>

#include "controls/core/mini_timetable.h"

class CCourseDoc;
class CDisplayMinBiaoCtrl;
class QWidget;

struct CDisplayMinBiao {
    QPointer<CDisplayMinBiaoCtrl> window;
    std::string name;
    std::string key;
};

class CGuanliXiaokebiao {
public:
    CGuanliXiaokebiao() = default;
    ~CGuanliXiaokebiao();
    CGuanliXiaokebiao(const CGuanliXiaokebiao&) = delete;
    CGuanliXiaokebiao& operator=(const CGuanliXiaokebiao&) = delete;

    CCourseDoc* doc = nullptr;  // set by the host before any other call
    QWidget* owner = nullptr;   // parent of the windows; its height limits the cascade

    std::vector<CDisplayMinBiao> teachers;  // kind 2
    std::vector<CDisplayMinBiao> banjis;    // kind 1
    std::vector<CDisplayMinBiao> jiaoshiBanjis;  // kind 3

    // kind 1 class, 2 teacher, 3 classroom; another kind does nothing. A live window of
    // the key is only brought forward; a key not in its table opens nothing.
    void ShowXiaokebiao(const std::string& key, int kind);
    void ShowBanjiXiaokebiao(const std::string& key) { Show(key, 1); }
    void ShowTeacherXiaokebiao(const std::string& key) { Show(key, 2); }
    void ShowJiaoshiBanjiXiaokebiao(const std::string& key) { Show(key, 3); }
    // Re-points teacher window 0 to another teacher (opens one when there is none).
    void ReplaceTeacherXiaokebiao(const std::string& key);

    // Refill entry i, or remove it when its window is dead or its key left the table.
    void GengxinBanjiXiaokebiao(int i) { Fill(1, i); }
    void GengxinTeacherXiaokebiao(int i) { Fill(2, i); }
    void GengxinJiaoshiBanjiXiaokebiao(int i) { Fill(3, i); }
    // Class, then teacher, then classroom entries, each from the last to the first.
    void GengxinAll();

    int FindBanjiXiaokebiao(const std::string& key) const { return Find(banjis, key); }
    int FindTeacherXiaokebiao(const std::string& key) const { return Find(teachers, key); }
    int FindJiaoshiBanjiXiaokebiao(const std::string& key) const { return Find(jiaoshiBanjis, key); }
    int TeacherCount() const { return static_cast<int>(teachers.size()); }

    // Closes every window (class, teacher, classroom; each from the last) and empties
    // the arrays.
    void CloseAll();

    CascadePos Cascade() const { return m_next; }

private:
    std::vector<CDisplayMinBiao>& Entries(int kind);
    static int Find(const std::vector<CDisplayMinBiao>& entries, const std::string& key);
    // The table's full name of the key, false when the key is not there.
    bool LookUp(int kind, const std::string& key, std::string& name, std::string& id) const;
    void Show(const std::string& key, int kind);
    void Fill(int kind, int index);
    static void Close(CDisplayMinBiaoCtrl* window);

    CascadePos m_next;
};
