// The Windows resource script as the MinGW resource compiler builds it: the resources that the
// executable would carry, read back from the compiled .res file.
#include "CompiledResources.h"
#include "ResourceFiles.h"
#include "resources/version.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <set>

namespace {

using CompiledResources::Resource;
using CompiledResources::VersionBlock;
using ResourceFiles::Le16;
using ResourceFiles::Le32;

// Primary language 0x19 with sublanguage 1 makes 0x0419, while zero marks a resource tied to no
// language.
constexpr uint16_t Neutral = 0x0000, Russian = 0x0419;
// ReadRes turns a numeric type into "#" plus its decimal number, so the standard types are spelled
// that way here: 2 is a bitmap, 3 an icon image, 14 an icon group and 16 a version record.
const QString Bitmap = QStringLiteral("#2"), Icon = QStringLiteral("#3"), GroupIcon = QStringLiteral("#14"),
              Version = QStringLiteral("#16");

class CompiledResourceTest : public testing::Test {
protected:
    // Google Test skips the test body after a fatal failure in here, so each test can rely on
    // resources_ coming from a file that was read and parsed. The fixture is built anew for each
    // test, which reads the file again.
    void SetUp() override {
        const QByteArray bytes = ResourceFiles::Read(QStringLiteral(TARVIK_COMPILED_RESOURCES));
        ASSERT_FALSE(bytes.isEmpty()) << "the resource compiler wrote nothing";
        std::optional<std::vector<Resource>> read = CompiledResources::ReadRes(bytes);
        ASSERT_TRUE(read.has_value()) << "the .res file does not parse";
        resources_ = std::move(*read);
    }

    // Compares type and name but not language, and returns the first match or null. The pointer
    // leads into resources_, so it holds only while that vector stays unchanged.
    const Resource* Find(const QString& type, const QString& name) const {
        for (const Resource& resource : resources_) {
            if (resource.type == type && resource.name == name) return &resource;
        }
        return nullptr;
    }

    std::vector<Resource> resources_;
};

TEST_F(CompiledResourceTest, HoldsTheIconTheFacesAndTheVersionRecordAndNothingElse) {
    std::set<std::pair<QString, QString>> found;
    // The language is left out of the pair, so the same type and name in two languages would
    // collapse into one element of the set.
    for (const Resource& resource : resources_) found.insert({resource.type, resource.name});
    const std::set<std::pair<QString, QString>> expected{
        {Icon, QStringLiteral("#1")},   {GroupIcon, QStringLiteral("MAINICON")}, {Bitmap, QStringLiteral("K1")},
        {Bitmap, QStringLiteral("K2")}, {Bitmap, QStringLiteral("K3")},          {Bitmap, QStringLiteral("K4")},
        {Bitmap, QStringLiteral("K5")}, {Bitmap, QStringLiteral("K6")},          {Version, QStringLiteral("#1")}};
    EXPECT_EQ(found, expected);
    // The set hides repeats, so its comparison alone would pass with K1 stored twice; ten entries
    // against nine distinct pairs fail here.
    EXPECT_EQ(found.size(), resources_.size()) << "a resource appears twice";
}

TEST_F(CompiledResourceTest, DieFacesAreTheCommittedBitmapsInRussian) {
    for (int pips = 1; pips <= 6; ++pips) {
        const QString name = QStringLiteral("K%1").arg(pips);
        const Resource* face = Find(Bitmap, name);
        ASSERT_NE(face, nullptr) << name.toStdString();
        EXPECT_EQ(face->language, Russian) << name.toStdString();
        // A bitmap resource is the file without its 14-byte file header.
        const QByteArray file = ResourceFiles::Committed(QStringLiteral("dice/%1.bmp").arg(name));
        // For a file of 14 bytes or fewer, mid(14) would be empty and would match an empty
        // resource, so the length is settled first.
        ASSERT_GT(file.size(), 14);
        EXPECT_TRUE(face->data == file.mid(14)) << name.toStdString() << " differs from the committed bitmap";
    }
}

TEST_F(CompiledResourceTest, MainIconIsTheCommittedOne32By32ImageIn16Colours) {
    const QByteArray ico = ResourceFiles::Committed(QStringLiteral("icons/MAINICON.ico"));
    // An .ico file starts with a 6-byte header and a 16-byte directory entry; the reads at 14 and
    // 18 below need all 22 bytes.
    ASSERT_GE(ico.size(), 22);
    const Resource* group = Find(GroupIcon, QStringLiteral("MAINICON"));
    ASSERT_NE(group, nullptr);
    // An entry takes 14 bytes here and 16 in the .ico file, because a 2-byte resource number
    // replaces the 4-byte file offset.
    ASSERT_EQ(group->data.size(), 6 + 14) << "a group of exactly one image";
    EXPECT_EQ(Le16(group->data, 2), 1u) << "icon group";
    EXPECT_EQ(Le16(group->data, 4), 1u) << "image count";
    // The group's entry repeats the file's directory entry, with the image's resource number in place
    // of the file offset.
    EXPECT_TRUE(group->data.mid(6, 12) == ico.mid(6, 12)) << "width, height, colours, planes, bits, size";
    EXPECT_EQ(static_cast<uint8_t>(group->data[6]), 32);
    EXPECT_EQ(static_cast<uint8_t>(group->data[8]), 16);
    // The entry's last two bytes, at 6 + 12 = 18, number the icon image, so a value of 1 looks up
    // "#1". Following the number proves that the group really leads to a stored image.
    const Resource* image = Find(Icon, QStringLiteral("#%1").arg(Le16(group->data, 18)));
    ASSERT_NE(image, nullptr);
    // In the .ico file the image's size is at 14 and its offset at 18, hence the order of the
    // arguments to mid.
    EXPECT_TRUE(image->data == ico.mid(Le32(ico, 18), Le32(ico, 14))) << "the image differs from the committed icon";
    EXPECT_EQ(group->language, Neutral);
}

TEST_F(CompiledResourceTest, VersionRecordHoldsTheNumbersAndFlags) {
    const Resource* record = Find(Version, QStringLiteral("#1"));
    ASSERT_NE(record, nullptr);
    const std::optional<VersionBlock> root = CompiledResources::ReadVersionBlock(record->data);
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->key, QStringLiteral("VS_VERSION_INFO"));
    const QByteArray& fixed = root->value;
    // The fixed part is thirteen 32-bit fields, 13 * 4 = 52 bytes. The check is fatal because the
    // table below reads as far as byte 44; the last two fields, at 44 and 48, are not compared.
    ASSERT_EQ(fixed.size(), 52);
    // Each 32-bit half packs two numbers, the first in the upper 16 bits: 1 and 0 give 0x00010000.
    const uint32_t version = TARVIK_VERSION_MAJOR << 16 | TARVIK_VERSION_MINOR,
                   versionLow = TARVIK_VERSION_PATCH << 16 | TARVIK_VERSION_BUILD;
    const struct {
        const char* field;
        qsizetype offset;
        uint32_t value;
    } fields[] = {
        {"signature", 0, 0xFEEF04BD},
        {"structure version", 4, 0x00010000},
        {"file version high", 8, version},
        {"file version low", 12, versionLow},
        {"product version high", 16, version},
        {"product version low", 20, versionLow},
        {"flags mask", 24, 0x3F},
        {"flags", 28, 0},
        {"32-bit Windows", 32, 0x4},
        {"application", 36, 0x1},
        {"subtype", 40, 0},
    };
    for (const auto& f : fields) EXPECT_EQ(Le32(fixed, f.offset), f.value) << f.field;
    EXPECT_EQ(version, 0x00010000u) << "1.0";
    EXPECT_EQ(versionLow, 0u) << ".0.0";
}

TEST_F(CompiledResourceTest, VersionStringsAreRussianInCodePage1251) {
    const Resource* record = Find(Version, QStringLiteral("#1"));
    ASSERT_NE(record, nullptr);
    const std::optional<VersionBlock> root = CompiledResources::ReadVersionBlock(record->data);
    ASSERT_TRUE(root.has_value());
    const VersionBlock* strings = root->Child(QStringLiteral("StringFileInfo"));
    ASSERT_NE(strings, nullptr);
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_EQ(strings->children.size(), 1u) << "one string table";
    const VersionBlock& table = strings->children.front();
    // The key is eight hexadecimal digits, four for the language and four for the code page:
    // 0x04E3 is 1251.
    EXPECT_EQ(table.key, QStringLiteral("041904E3")) << "Russian, code page 1251";
    // The entries stand in the order the table must have. An empty initialiser is a null QString,
    // which compares equal to the empty text that Text() gives for a blank value.
    const std::pair<const char*, QString> entries[] = {
        {"CompanyName", QStringLiteral(TARVIK_COMPANY_NAME)},
        {"FileDescription", {}},
        {"FileVersion", QStringLiteral("1.0.0.0")},
        {"InternalName", {}},
        {"LegalCopyright", {}},
        {"LegalTrademarks", {}},
        {"OriginalFilename", {}},
        {"ProductName", {}},
        {"ProductVersion", QStringLiteral("1.0.0.0")},
        {"Comments", {}},
    };
    // Child() finds a key wherever it stands, so the lookups would miss a changed order, an extra
    // key or a repeated one. Comparing the full key lists catches all three.
    QStringList keys;
    for (const VersionBlock& entry : table.children) keys << entry.key;
    QStringList expectedKeys;
    for (const auto& [key, value] : entries) {
        expectedKeys << QString::fromLatin1(key);
        const VersionBlock* entry = table.Child(QString::fromLatin1(key));
        ASSERT_NE(entry, nullptr) << key;
        EXPECT_TRUE(entry->isText) << key;
        EXPECT_EQ(entry->Text(), value) << key;
    }
    EXPECT_EQ(keys, expectedKeys);
    // With an empty macro, the CompanyName comparison above would also pass for a blank entry.
    EXPECT_FALSE(QStringLiteral(TARVIK_COMPANY_NAME).isEmpty());

    const VersionBlock* variables = root->Child(QStringLiteral("VarFileInfo"));
    ASSERT_NE(variables, nullptr);
    const VersionBlock* translation = variables->Child(QStringLiteral("Translation"));
    ASSERT_NE(translation, nullptr);
    // Both words are little-endian: 19 04 is 0x0419 and e3 04 is 0x04E3. They name the same pair
    // as the string table's key.
    EXPECT_EQ(translation->value, QByteArray::fromHex("1904e304")) << "0x0419, 1251";
}

}  // namespace
