// The Cyrillic page is read from our own table; it must read every byte as the system's converter does.
#include "platform/base/CodePage.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

TEST(CodePageTable, CyrillicTableReadsEveryByteAsTheSystemConverter) {
    QStringDecoder system("windows-1251", QStringConverter::Flag::Stateless);
    if (!system.isValid()) GTEST_SKIP() << "this Qt has no windows-1251 converter to compare with";
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    TextDecoder ours;
    QString text;
    ours.Append(text, everyByte, 1251);
    EXPECT_EQ(text, system.decode(QByteArrayView(everyByte.data(), qsizetype(everyByte.size()))));
}
