// The GoogleTest main of the test programs that need a Qt application: fonts, documents, metafile
// text and widgets all do.
#include "TestPlatform.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    UseTestPlatform();
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
