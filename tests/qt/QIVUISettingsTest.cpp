// The settings object: every assignment notifies, and the interface's
// shorthands set what they name.
#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QSignalSpy>

#include "QIVUISettings.h"

TEST(QIVUISettingsTest, EveryPropertyNotifiesEveryAssignment) {
    QIVUISettings settings;
    const QMetaObject* meta = settings.metaObject();
    // Starting at propertyOffset skips the properties inherited from QObject, so only
    // QIVUISettings's own properties are checked.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        SCOPED_TRACE(property.name());
        ASSERT_TRUE(property.hasNotifySignal());
        // A new spy for each property counts only the notifications caused by writing back the
        // value just read.
        QSignalSpy notified(&settings, property.notifySignal());
        // The same value again still notifies.
        ASSERT_TRUE(property.write(&settings, property.read(&settings)));
        EXPECT_EQ(notified.count(), 1);
    }
}

TEST(QIVUISettingsTest, AllGesturesSwitchTogether) {
    QIVUISettings settings;
    settings.setAllGesturesEnabled(false);
    EXPECT_FALSE(settings.scrollGestures() || settings.zoomGestures() || settings.tiltGestures() ||
                 settings.rotateGestures());
    // setCahceEnabled and setCahceSize are read back through cacheEnabled and cacheSize.
    settings.setCahceEnabled(true);
    settings.setCahceSize(64);
    EXPECT_TRUE(settings.cacheEnabled());
    EXPECT_EQ(settings.cacheSize(), 64u);
}
