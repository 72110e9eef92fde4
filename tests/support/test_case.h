#pragma once

// The tests of one folder build into one executable. This header comes first in each of
// their files (the build includes it): QTEST_MAIN and QTEST_GUILESS_MAIN then register the
// file's test case under the file's name instead of defining main(), and main()
// (test_case.cpp) runs the case its first argument names.

#include <QTest>

namespace torva_test {
using CaseMain = int (*)(int argc, char *argv[]);
// `file` is the test's __FILE__; the case is called by its base name (test_log).
bool add_case(const char *file, CaseMain main);
} // namespace torva_test

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                                  \
    static int torva_case_main(int argc, char *argv[])                                                       \
    {                                                                                                        \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                  \
        __VA_ARGS__                                                                                          \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }                                                                                                        \
    static const bool torva_case_added = torva_test::add_case(__FILE__, &torva_case_main);
