/*
 * Returns 1 when start-up fails, else the event loop's exit code.
 */
#include "app/course_app.h"

int main(int argc, char** argv) {
    CCourseApp app(argc, argv);
    if (!app.InitInstance()) return 1;
    return app.exec();
}
