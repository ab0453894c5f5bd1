/*
 * Checks how KitResources resolves its files: an environment variable names a data folder whose
 * files replace the built-in ones, and without such a file the label font falls back to a system
 * font. DataFolderVariable sets or clears that variable for one test's scope and restores its
 * earlier state when destroyed, so no test sees another's setting; writeFile creates a file, along
 * with its parent folders, for the lookups to find.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "KitResources.h"
#include "ScratchDirectory.h"

namespace {

// Sets the data folder variable for one test and restores it afterwards.
class DataFolderVariable {
public:
    // Both the old value and whether it was set are read before any change; a null value clears
    // the variable, and any other value sets it.
    explicit DataFolderVariable(const QByteArray& value)
        : m_saved(qgetenv(KitResources::kDataFolderVariable)),
          m_wasSet(qEnvironmentVariableIsSet(KitResources::kDataFolderVariable)) {
        if (value.isNull()) {
            qunsetenv(KitResources::kDataFolderVariable);
        } else {
            qputenv(KitResources::kDataFolderVariable, value);
        }
    }
    ~DataFolderVariable() {
        if (m_wasSet) {
            qputenv(KitResources::kDataFolderVariable, m_saved);
        } else {
            qunsetenv(KitResources::kDataFolderVariable);
        }
    }

private:
    QByteArray m_saved;
    bool m_wasSet;
};

void writeFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed open ends only writeFile, because a fatal assertion returns from the function it is
    // in, but the test is still marked as failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

}  // namespace

TEST(KitResourcesTest, VariableNamesTheFolderWhoseFilesReplaceTheBuiltInOnes) {
    ScratchDirectory scratch;
    const QString folder = QString::fromStdString(scratch.path());
    writeFile(folder + "/icons/pt2/compass_bg.png");
    writeFile(folder + "/font/NotoSansCJKjp-Bold.otf");
    DataFolderVariable variable(folder.toLocal8Bit());

    EXPECT_EQ(KitResources::dataFolder(), QDir(folder).absolutePath());
    EXPECT_EQ(KitResources::file("icons/pt2/compass_bg.png"), folder + "/icons/pt2/compass_bg.png");
    EXPECT_EQ(KitResources::labelFont(), folder + "/font/NotoSansCJKjp-Bold.otf");
    // A folder is not a file, and what the folder lacks is not there.
    EXPECT_EQ(KitResources::file("icons/pt2"), QString());
    EXPECT_EQ(KitResources::file("icons/pt1/compass_bg.png"), QString());
}

TEST(KitResourcesTest, WithoutFilesTheSystemFontServes) {
    ScratchDirectory scratch;
    DataFolderVariable variable(QByteArray::fromStdString(scratch.path()));

    EXPECT_EQ(KitResources::file("font/NotoSansCJKjp-Bold.otf"), QString());
    EXPECT_TRUE(KitResources::labelFont().endsWith("NotoSansCJK-Bold.ttc"));
}

TEST(KitResourcesTest, BuildTreeHasNoInstalledDataFolder) {
    // Braces construct the guard from a null QByteArray, which clears the variable; parentheses
    // here would declare a function instead.
    DataFolderVariable variable{QByteArray()};

    // The test program lies in the build tree, where no share/tolkmaps sits
    // beside its folder.
    EXPECT_EQ(KitResources::dataFolder(), QString());
}
