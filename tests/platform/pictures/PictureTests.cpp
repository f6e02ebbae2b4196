/*
 * Checks how a TPicture picks its graphic class, by file extension for files and by content for
 * resources, and what it holds after loading, saving, assigning and failing. Tests on files work
 * in a temporary directory, where stored fixtures are copied under the name a test needs. Failures
 * are compared by exception type and exact message. The last tests read resources directly through
 * TResourceStream.
 */
#include "FixtureFiles.h"
#include "PictureTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/base/ResourceStream.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/Picture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// A copy of a fixture under another name, so that the name alone chooses the format.
class PictureFiles : public testing::Test {
protected:
    // QFile::copy does not overwrite, so a test must use each target name once; a second copy
    // would leave the first content in place.
    QString CopyAs(const char* fixture, const QString& name) {
        const QString path = directory_.filePath(name);
        QFile::copy(FixturePath(fixture), path);
        return path;
    }
    // Gives a path without creating anything, which suits missing files and save targets.
    QString PathOf(const QString& name) const { return directory_.filePath(name); }

private:
    // Googletest builds a new fixture object for each test, so names cannot clash between tests,
    // and the directory is removed with the object.
    QTemporaryDir directory_;
};

struct ExtensionCase {
    const char* fixture;
    // The name the copy gets; its extension should decide the class even though the content comes
    // from the fixture.
    const char* name;
    const char* className;
};

// Googletest finds this through the argument's namespace, so it must stay beside the struct.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ExtensionCase& c, std::ostream* out) { *out << c.name; }

// PictureFiles already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PictureExtension : public PictureFiles, public testing::WithParamInterface<ExtensionCase> {};

TEST_P(PictureExtension, ChoosesTheFormatWhateverTheCase) {
    TPicture picture;
    picture.LoadFromFile(CopyAs(GetParam().fixture, GetParam().name));
    // Stops here on null, since the next line dereferences the graphic.
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Graphic()->ClassName(), GetParam().className);
    EXPECT_GT(picture.Width(), 0);
}

// Extensions vary in case, and "a.version2.BMP" shows that only the part after the last dot
// counts.
INSTANTIATE_TEST_SUITE_P(Formats, PictureExtension,
                         testing::Values(ExtensionCase{"8bpp.bmp", "a.bmp", "TBitmap"},
                                         ExtensionCase{"8bpp.bmp", "a.version2.BMP", "TBitmap"},
                                         ExtensionCase{"4bpp.ico", "a.Ico", "TIcon"},
                                         ExtensionCase{"gradient.jpg", "a.jpg", "TJPEGImage"},
                                         ExtensionCase{"gradient.jpg", "a.JPEG", "TJPEGImage"},
                                         ExtensionCase{"frame.gif", "a.GIF", "TGIFImage"},
                                         ExtensionCase{"tiny.wmf", "a.wmf", "TMetafile"},
                                         ExtensionCase{"tiny.emf", "a.EMF", "TMetafile"}));

// The extension is judged before the file is opened: a missing .txt reports its extension, not an
// open error, and valid bitmap bytes do not rescue .Txt. A dot in a directory name is not taken
// for an extension, which leaves a bare "." in the message.
TEST_F(PictureFiles, UnknownExtensionIsReportedAsWrittenEvenForAMissingFile) {
    TPicture picture;
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { picture.LoadFromFile(CopyAs("8bpp.bmp", "a.Txt")); }),
              "Unknown picture file extension (.Txt)");
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { picture.LoadFromFile(PathOf("missing.txt")); }),
              "Unknown picture file extension (.txt)");
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { picture.LoadFromFile(PathOf("dotted.dir/noextension")); }),
              "Unknown picture file extension (.)");
}

// One load fails on opening and the other on decoding. The same graphic pointer afterwards means a
// new graphic may replace the old one only once it has loaded completely.
TEST_F(PictureFiles, FailedLoadKeepsThePreviousPicture) {
    TPicture picture;
    picture.LoadFromFile(CopyAs("8bpp.bmp", "good.bmp"));
    const TGraphic* before = picture.Graphic();
    const QString missing = PathOf("missing.bmp");
    EXPECT_EQ(MessageOf<EFOpenError>([&] { picture.LoadFromFile(missing); }), "Cannot open file " + missing);
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { picture.LoadFromFile(CopyAs("pixel-data-missing.bmp", "bad.bmp")); }),
              "Bitmap image is not valid");
    EXPECT_EQ(picture.Graphic(), before);
}

TEST_F(PictureFiles, SavesInItsOwnFormatAndNothingWithoutAPicture) {
    TPicture picture;
    // With no graphic, saving neither throws nor leaves an empty file behind.
    picture.SaveToFile(PathOf("none.bmp"));
    EXPECT_FALSE(QFile::exists(PathOf("none.bmp")));
    picture.LoadFromFile(CopyAs("4bpp.ico", "a.ico"));
    picture.SaveToFile(PathOf("copy.ico"));
    QFile copy(PathOf("copy.ico"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The icon must come back byte for byte, not merely as an equal image.
    EXPECT_EQ(copy.readAll(), FixtureBytes("4bpp.ico"));
    const QString unwritable = PathOf("no/such/dir/a.ico");
    EXPECT_EQ(MessageOf<EFCreateError>([&] { picture.SaveToFile(unwritable); }), "Cannot create file " + unwritable);
}

// Bitmap() is more than a getter: on a picture holding another format it discards that content.
// Once a bitmap is in place, further calls return the same object.
TEST_F(PictureFiles, BitmapReplacesAnotherFormatWithAnEmptyBitmap) {
    TPicture picture;
    picture.LoadFromFile(CopyAs("4bpp.ico", "a.ico"));
    TBitmap* bitmap = picture.Bitmap();
    EXPECT_EQ(picture.Graphic(), bitmap);
    EXPECT_TRUE(bitmap->Empty());
    EXPECT_EQ(picture.Bitmap(), bitmap);
}

TEST(Picture, TellsItsOwnerAboutChangesOfItsBitmapToo) {
    TPicture picture;
    int changes = 0;
    picture.SetOnChange([&] { ++changes; });
    TBitmap* bitmap = picture.Bitmap();       // 1: a new bitmap
    bitmap->LoadFromResourceName("PALETTE");  // 2
    // The source is the picture's own graphic, so it has to be copied before it is released.
    // Afterwards the local pointer no longer refers to the picture's bitmap, which is why the next
    // step asks for it again.
    picture.Assign(bitmap);                   // 3: a copy replaces it
    // Bitmap() finds an existing bitmap and adds no notification, so only SetSize counts.
    picture.Bitmap()->SetSize(1, 1);          // 4
    picture.Assign(nullptr);                  // 5
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(picture.Graphic(), nullptr);
}

struct ResourceCase {
    const char* path;
    const char* className;
};

void PrintTo(const ResourceCase& c, std::ostream* out) { *out << c.path; }

class PictureFromResource : public testing::TestWithParam<ResourceCase> {};

// These paths carry no extension, so the content is all there is to choose by.
TEST_P(PictureFromResource, RecognisesTheFormatByItsBytes) {
    TPicture picture;
    picture.LoadFromResource(GetParam().path);
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Graphic()->ClassName(), GetParam().className);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, PictureFromResource,
    testing::Values(ResourceCase{":/BITMAP/PALETTE", "TBitmap"}, ResourceCase{":/STORED/ICON", "TIcon"},
                    ResourceCase{":/STORED/JPEG", "TJPEGImage"}, ResourceCase{":/STORED/GIF", "TGIFImage"},
                    ResourceCase{":/STORED/WMF", "TMetafile"}, ResourceCase{":/STORED/EMF", "TMetafile"}));

// The first resource exists but matches no format; the second does not exist, and its error quotes
// the full path. Neither leaves a graphic behind.
TEST(Picture, ResourceOfNoPictureFormatOrMissingIsReported) {
    TPicture picture;
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { picture.LoadFromResource(":/STORED/TEXT"); }), "Unknown picture format");
    EXPECT_EQ(MessageOf<EResNotFound>([&] { picture.LoadFromResource(":/STORED/NONE"); }),
              "Resource :/STORED/NONE not found");
    EXPECT_EQ(picture.Graphic(), nullptr);
}

// The name comes first and the type second, the reverse of their order in a resource path. Reading
// continues from the current position, so after 3 bytes the rest equals the fixture from offset 3.
// The lower case lookup must find the same data.
TEST(ResourceStream, ReadsAResourceByTypeAndName) {
    TResourceStream stream("FRAME", "RCDATA");
    EXPECT_TRUE(stream.isReadable());
    EXPECT_FALSE(stream.isWritable());
    EXPECT_EQ(stream.read(3), "GIF");
    EXPECT_EQ(stream.readAll(), FixtureBytes("frame.gif").mid(3));
    EXPECT_TRUE(stream.seek(0));
    EXPECT_EQ(stream.readAll().size(), stream.size());
    EXPECT_EQ(TResourceStream("frame", "rcdata").readAll(), FixtureBytes("frame.gif"));
}

// The constructor itself throws, and the message quotes the name as given, without the type; an
// empty name therefore leaves two spaces. FRAME exists as RCDATA, so asking for it as JPG fails on
// the type alone.
TEST(ResourceStream, MissingResourceOrWrongTypeIsNotFound) {
    EXPECT_EQ(MessageOf<EResNotFound>([] { TResourceStream("NONE", "RCDATA"); }), "Resource NONE not found");
    EXPECT_EQ(MessageOf<EResNotFound>([] { TResourceStream("FRAME", "JPG"); }), "Resource FRAME not found");
    EXPECT_EQ(MessageOf<EResNotFound>([] { TResourceStream("", "RCDATA"); }), "Resource  not found");
    // A name is not resolved as a path, so it cannot climb into another type's directory.
    EXPECT_EQ(MessageOf<EResNotFound>([] { TResourceStream("../JPG/GRADIENT", "RCDATA"); }),
              "Resource ../JPG/GRADIENT not found");
    EXPECT_EQ(MessageOf<EResNotFound>([] { TResourceStream("K5/", "BITMAP"); }), "Resource K5/ not found");
}

}  // namespace
