#pragma once
// The rows that deletes take with their cascades, gathered before any of them goes.
//
// A delete of the document that takes other rows with it runs in two steps. It first
// gathers into a CascadeSet, from the working rows, what the single deletes one after
// another would remove: each key once (a key gathered already counts as gone, so it is not
// met again and its own cascade does not run twice), and the hints in the order those
// deletes would send them. The working rows do not change while it gathers, so no table is
// copied. Then Apply removes, by the change-tracking rule, every working row of each key
// gathered: the tables have no unique key, a file may hold a row twice, and the save
// deletes the stored rows of a key by the key (TrackDeleteKeys, a pass over each block for
// each row of a key). Then the hints go out. A delete of many records gathers them all into
// one set, so that it costs time linear in the rows it touches.
//
// Every delete that cascades, of one record or of many (the classes or rooms that a lowered
// count drops among them), goes through DeleteGathered: a record that the working rows
// lack, or one given twice, is refused before anything changes.
#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "document/change_tracking.h"
#include "document/course_doc.h"

template <CourseTable T>
using CourseGroupOf = std::remove_reference_t<decltype(CourseGroup<T>(std::declval<CourseDocData&>()))>;
template <CourseTable T>
using CourseTableOf = decltype(CourseGroupOf<T>::stored);

// The keys of one table gathered, each as the first row met of it, in the order met.
template <class Table>
class Gathered {
public:
    using Rec = TrackedRec<Table>;

    bool Has(const Rec& r) const { return keys_.contains(r); }
    // Adds the row; false, with nothing changed, when its key is gathered already.
    bool Take(const Rec& r) {
        if (!keys_.insert(r).second) return false;
        rows_.push_back(r);
        return true;
    }
    const std::vector<Rec>& Rows() const { return rows_; }

private:
    struct Less {
        bool operator()(const Rec& a, const Rec& b) const { return TrackTraits<Table>::KeyLess(a, b); }
    };
    std::set<Rec, Less> keys_;
    std::vector<Rec> rows_;
};

// Combined-class or odd/even-week lessons gathered, by id.
class GatheredUnits {
public:
    bool Has(const std::string& id) const { return ids_.contains(id); }
    bool Take(const std::string& id) {
        if (!ids_.insert(id).second) return false;
        order_.push_back(id);
        return true;
    }
    const std::vector<std::string>& Ids() const { return order_; }

private:
    std::set<std::string> ids_;
    std::vector<std::string> order_;
};

template <CourseTable... Ts>
class GatheredTables {
public:
    template <CourseTable T>
    Gathered<CourseTableOf<T>>& Of() {
        return std::get<Gathered<CourseTableOf<T>>>(rows_);
    }
    // Every working row of the gathered keys out of each table's blocks.
    void Apply(CourseDocData& d, const ChangeSink& sink) const {
        (TrackDeleteKeys(CourseGroup<Ts>(d), std::get<Gathered<CourseTableOf<Ts>>>(rows_).Rows(), sink), ...);
    }

private:
    std::tuple<Gathered<CourseTableOf<Ts>>...> rows_;
};

// Every table a cascade reaches, but the two of combined lessons.
using CascadeTables =
    GatheredTables<kSubjectInfo, kGradeInfo, kBanjiInfo, kTeacherInfo, kJiaoyanzuInfo, kQingjiaXingzhi, kJiaoshiInfo,
                   kJiaoshiBanjiInfo, kGradeXuanke, kTeacherXuanke, kBanzhuren, kFangjia, kSubjectLiantang,
                   kZhengkeZaodu, kSubjectResDayHuchi, kSubjectResDayNum, kSubjectResKepai, kSubjectResQuanxiao,
                   kSubjectResWeekKejieNum, kSubjectResWeekWubieNum, kTeacherResDayNum, kTeacherResKejieHuchi,
                   kTeacherResKepai, kTeacherResWeekKejieNum, kTeacherResWeekWubieNum, kCourseAll, kDaike,
                   kChangciInfo, kXiangmuInfo, kKaochangInfo, kXiangmu_Kaochang, kXiangmu_Teacher, kKaochang_Banji,
                   kKaochang_Teacher, kTeacher_JiankaoCishu>;

class CCourseDoc::CascadeSet {
public:
    template <CourseTable T>
    auto& Of() {
        return rows.Of<T>();
    }
    // Whether a row of T, or a combined-class (kHebankeT) or odd/even-week (kDanshuangkeB)
    // lesson by its id, is gathered already (gone, for the gathering).
    template <CourseTable T, class Rec>
    bool Gone(const Rec& r) {
        if constexpr (T == kHebankeT) return hebanke.Has(r);
        else if constexpr (T == kDanshuangkeB) return danshuangke.Has(r);
        else return rows.Of<T>().Has(r);
    }
    // Gathers a row of T unless it is gathered already; true when it was new.
    template <CourseTable T>
    bool Take(const TrackedRec<CourseTableOf<T>>& r) {
        return rows.Of<T>().Take(r);
    }
    // Gathers the rows of T at first..last of an order (none when first is -1), the last
    // first, as rowAt(i) gives them.
    template <CourseTable T, class RowAt>
    void TakeRun(int first, int last, RowAt rowAt) {
        if (first >= 0)
            for (int i = last; i >= first; --i) Take<T>(rowAt(i));
    }
    void Hint(int code) { hints.push_back(code); }

    CascadeTables rows;
    GatheredUnits hebanke;
    GatheredUnits danshuangke;
    std::vector<int> hints;  // in the order the single deletes would send them
};

// The records of a delete of T: InvalidArgException for one that the working rows lack or
// whose key comes twice.
template <CourseTable T, class Rec>
void RefuseMissingOrTwice(const CourseDocData& d, std::span<const Rec> recs) {
    const auto& w = CourseGroup<T>(d).working;
    const auto held = [&w](const Rec& r) {
        if constexpr (T == kHebankeT) return w.FindTById(r) >= 0;
        else if constexpr (T == kDanshuangkeB) return w.FindBById(r) >= 0;
        else return TrackTraits<CourseTableOf<T>>::Has(w, r);
    };
    const auto less = [](const Rec* a, const Rec* b) {
        if constexpr (std::is_same_v<Rec, std::string>) return *a < *b;
        else return TrackTraits<CourseTableOf<T>>::KeyLess(*a, *b);
    };
    std::vector<const Rec*> keys;
    keys.reserve(recs.size());
    for (const Rec& r : recs) {
        if (!held(r)) throw InvalidArgException("no such record to delete");
        keys.push_back(&r);
    }
    std::sort(keys.begin(), keys.end(), less);
    const auto same = [&less](const Rec* a, const Rec* b) { return !less(a, b) && !less(b, a); };
    if (std::adjacent_find(keys.begin(), keys.end(), same) != keys.end())
        throw InvalidArgException("a record to delete given twice");
}

template <CourseTable T, class Rec, class... Notify>
void CCourseDoc::DeleteGathered(std::type_identity_t<std::span<const Rec>> recs,
                                void (CCourseDoc::*gather)(CascadeSet&, const Rec&, Notify...),
                                [[maybe_unused]] int notify, bool many) {
    RefuseMissingOrTwice<T>(data_, recs);
    CascadeSet s;
    for (const Rec& r : recs) {
        if (s.Gone<T>(r)) continue;  // taken by the cascade of a record before it
        (this->*gather)(s, r, static_cast<Notify>(notify)...);
    }
    ApplyCascade(s, many);
}
