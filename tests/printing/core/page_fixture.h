#pragma once
// Pages built for small school shapes.
#include "printing/core/print_course_doc.h"
#include "printing/core/print_settings.h"
#include "support/school_builder.h"

// The school structure of `days` weekdays with z, m, a and e periods.
inline SchoolStructure Shape(int days, int z, int m, int a, int e) {
    SchoolDoc doc;
    doc.Week(days, z, m, a, e);
    return doc.WorkingSchool();
}

// A page built for the shape on A4 landscape with 20 mm margins at `dpi`.
inline CPrintCourseDoc BuiltPage(int days, int z, int m, int a, int e, int dpi = 96) {
    CPrintCourseDoc page;
    const PageGeometry g = PageRectFor(COURSEBIAOYEMIAN{}, dpi, dpi);
    page.ChushiHuaBiao(Shape(days, z, m, a, e), g.page.left, g.page.top, g.page.right, g.page.bottom);
    return page;
}

inline STR3_RCT Block(std::string l0, std::string l1 = {}, std::string l2 = {}) {
    STR3_RCT b;
    b.str[0] = std::move(l0);
    b.str[1] = std::move(l1);
    b.str[2] = std::move(l2);
    return b;
}
