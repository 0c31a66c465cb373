/*
 * Checks that the notification switch is kept in local storage and that only clearing and
 * scheduling reach Java.
 */
#include <gtest/gtest.h>

#include "ServicesTest.h"
#include "engine/UserDefault.h"
#include "services/Notifications.h"

namespace {

class NotificationsTest : public ServicesTest {};

TEST_F(NotificationsTest, SwitchIsOnByDefaultAndIsStoredDurably) {
    Notifications* notifications = Notifications::getInstance();
    EXPECT_TRUE(notifications->GetNotificationsStatus());
    notifications->SetNotificationsStatus(false);
    engine::UserDefault::resetInstance();  // reopens the store from its file
    EXPECT_FALSE(notifications->GetNotificationsStatus());
    // The default passed here is true, so false can only come from the stored value.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("notif_status", true));
    // Changing the switch is purely local and tells Java nothing.
    EXPECT_TRUE(java->calls().empty());
}

TEST_F(NotificationsTest, ClearingAndSchedulingGoToJavaTheOthersDoNothing) {
    Notifications* notifications = Notifications::getInstance();
    notifications->ClearAllNotifications();
    notifications->ScheduleNotification(3600, "Title", nullptr);
    notifications->SetLifeNotification();
    notifications->AskPermission();
    // The whole call list is compared, so SetLifeNotification and AskPermission must add no entry.
    // The null text arrives as an empty string.
    const std::vector<JavaCall> expected = {
        {"plinkora/Notifications", "ClearAllNotifications", "()V", {}},
        {"plinkora/Notifications",
         "ScheduleNotification",
         "(ILjava/lang/String;Ljava/lang/String;)V",
         {3600, std::string("Title"), std::string()}},
    };
    EXPECT_EQ(java->calls(), expected);
}

}  // namespace
