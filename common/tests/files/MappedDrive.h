#pragma once

// A drive E of the test's own, for the tests of the files layer.
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A drive E mapped to a folder of the test's own, holding a few files.
class MappedDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath(QStringLiteral("Coursework/第3章"));
        write(QStringLiteral("Coursework/第3章/Flag.GIF"), "not a picture");
        forms::runtimeSettings()->setValue(QStringLiteral("drives/E"), root.path());
    }
    void TearDown() override { forms::runtimeSettings()->remove(QStringLiteral("drives")); }

    void write(const QString &relative, const QByteArray &bytes)
    {
        QFile file(root.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir root;
};
