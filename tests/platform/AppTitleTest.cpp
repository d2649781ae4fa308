/*
 * Checks how an executable path becomes the application title: the table drives
 * titleFromExecutable with paths of several shapes, and a plain test ties applicationTitle to the
 * name of the binary running it.
 */
#include "platform/AppTitle.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

struct TitleCase {
    const char* path;
    const char* title;
};

class ApplicationTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitle, KeepsTheFirstCharacterAndLowersTheRest) {
    EXPECT_EQ(titleFromExecutable(QString::fromUtf8(GetParam().path)),
              QString::fromUtf8(GetParam().title));
}

// Only the last suffix goes and only the first character keeps its case: "Seal.Maker.bin" gives
// "Seal.maker", "INKAN.EXE" gives "Inkan" and "iNKAN" gives "inkan".
INSTANTIATE_TEST_SUITE_P(Executables, ApplicationTitle,
                         testing::Values(TitleCase{"/usr/bin/inkan", "inkan"},
                                         TitleCase{"/opt/x/INKAN.EXE", "Inkan"},
                                         TitleCase{"/opt/x/iNKAN", "inkan"},
                                         TitleCase{"/a/Seal.Maker.bin", "Seal.maker"},
                                         TitleCase{"relative/Tool", "Tool"}));

TEST(ApplicationTitle, IsTheNameOfTheRunningExecutable) {
    // This test runs as the executable test_platform.
    EXPECT_EQ(applicationTitle(), QStringLiteral("test_platform"));
}

} // namespace
