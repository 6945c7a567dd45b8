#pragma once
// The rows that deletes take with their cascades, gathered before any of them goes.
//
// A delete of the document that takes other rows with it runs in two steps. It first
// gathers into a CascadeSet, from the working rows, what the single deletes one after
// another would remove: each row once (a row gathered already counts as gone, so it is not
// met again and its own cascade does not run twice), and the hints in the order those
// deletes would send them. The working rows do not change while it gathers, so no table is
// copied. Then Apply removes the gathered rows of each table by the change-tracking rule,
// in one pass over each block (TrackDeleteMany), and the hints go out. A delete of many
// records gathers them all into one set, so that it costs time linear in the rows it
// touches.
#include <set>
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

// The rows of one table gathered, in the order met, each key once.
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
    // The gathered rows out of each table's blocks, one pass each.
    void Apply(CourseDocData& d, const ChangeSink& sink) const {
        (TrackDeleteMany(CourseGroup<Ts>(d), std::get<Gathered<CourseTableOf<Ts>>>(rows_).Rows(), sink), ...);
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
    // Whether a row of T is gathered already (gone, for the gathering).
    template <CourseTable T>
    bool Gone(const TrackedRec<CourseTableOf<T>>& r) {
        return rows.Of<T>().Has(r);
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
    // The record of a delete that starts a cascade: InvalidArgException, before anything
    // changes, when the working rows lack its key or it is gathered already.
    template <CourseTable T>
    const TrackedRec<CourseTableOf<T>>& Held(const CourseDocData& d, const TrackedRec<CourseTableOf<T>>& r) {
        if (!TrackTraits<CourseTableOf<T>>::Has(CourseGroup<T>(d).working, r) || Gone<T>(r))
            throw InvalidArgException("no such row to delete");
        return r;
    }

    CascadeTables rows;
    GatheredUnits hebanke;
    GatheredUnits danshuangke;
    std::vector<int> hints;  // in the order the single deletes would send them
};
