// main() of a folder's test executable: runs the one case named by the first argument,
// or by TORVA_TEST_CASE when there is none (a case that starts its own executable again
// as a child passes it on that way).
#include "support/test_case.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <map>
#include <string>

namespace {

std::map<std::string, torva_test::CaseMain> &cases()
{
    static std::map<std::string, torva_test::CaseMain> c;
    return c;
}

} // namespace

bool torva_test::add_case(const char *file, CaseMain main)
{
    cases()[QFileInfo(QString::fromLocal8Bit(file)).completeBaseName().toStdString()] = main;
    return true;
}

int main(int argc, char *argv[])
{
    std::string name;
    if (argc > 1 && cases().count(argv[1])) {
        name = argv[1];
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        argv[--argc] = nullptr;
    } else {
        name = qEnvironmentVariable("TORVA_TEST_CASE").toStdString();
    }
    const auto it = cases().find(name);
    if (it == cases().end()) {
        std::fprintf(stderr, "usage: %s <case> [QtTest options]; the cases:\n", argv[0]);
        for (const auto &c : cases())
            std::fprintf(stderr, "  %s\n", c.first.c_str());
        return 2;
    }
    qputenv("TORVA_TEST_CASE", QByteArray::fromStdString(name));
    // Each case keeps the application name (and so the data folders) it had as an
    // executable of its own: <folder>_<case>, the folder being this executable's name
    // without "_tests" or "_gpu_tests".
    QString folder = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    for (const QString suffix : {QStringLiteral("_gpu_tests"), QStringLiteral("_tests")}) {
        if (folder.endsWith(suffix)) {
            folder.chop(suffix.size());
            break;
        }
    }
    QCoreApplication::setApplicationName(folder + u'_' + QString::fromStdString(name));
    return it->second(argc, argv);
}
