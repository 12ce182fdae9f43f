#include "platform/device/Outbox.h"

#include "platform/foundation/Sandbox.h"
#include "testing/SandboxTest.h"

#include <gtest/gtest.h>

namespace {

using OutboxTest = qk::SandboxTest;

TEST_F(OutboxTest, SharesAreNumberedFilesAndLinksOneLineEach)
{
    EXPECT_TRUE(qk::Outbox::openedURLs().empty());
    EXPECT_TRUE(qk::Outbox::openURL("http://127.0.0.1:1/a?x=1"));
    EXPECT_TRUE(qk::Outbox::openURL("itms-apps://127.0.0.1:1/b"));
    EXPECT_EQ(qk::Outbox::openedURLs(),
        (std::vector<std::string> { "http://127.0.0.1:1/a?x=1", "itms-apps://127.0.0.1:1/b" }));

    EXPECT_TRUE(qk::Outbox::share("今天是端午节"));
    EXPECT_TRUE(qk::Outbox::share("看图", std::string("\x89PNG", 4)));
    auto file = [](const std::string& name) { return qk::files::read(qk::files::join(qk::Outbox::folder(), name)); };
    EXPECT_EQ(file("share-1.txt"), "今天是端午节");
    EXPECT_FALSE(file("share-1.png"));
    EXPECT_EQ(file("share-2.txt"), "看图");
    EXPECT_EQ(file("share-2.png"), std::string("\x89PNG", 4));
}

TEST_F(OutboxTest, AnUnwritableFolderReportsFailure)
{
    // A file where the folder should be.
    ASSERT_TRUE(qk::files::createDirectories(qk::Sandbox::device()));
    ASSERT_TRUE(qk::files::write(qk::Outbox::folder(), "not a folder"));
    EXPECT_FALSE(qk::Outbox::openURL("http://127.0.0.1:1/"));
    EXPECT_FALSE(qk::Outbox::share("x"));
}

} // namespace

namespace {

using OutboxMail = qk::SandboxTest;

TEST_F(OutboxMail, MailsKeepTheirHeadersBodyAndOneSafelyNamedAttachment)
{
    ASSERT_TRUE(qk::Outbox::canSendMail());
    auto first = qk::Outbox::sendMail({ "a@example.com", "b@example.com" }, "备份", "正文",
        qk::Outbox::MailAttachment { std::string("PK\x03\x04", 4), "", "../../quillfen_data.zip" });
    ASSERT_TRUE(first);
    auto second = qk::Outbox::sendMail({}, "S", "B", std::nullopt);
    ASSERT_TRUE(second);
    auto file = [](const std::string& name) { return qk::files::read(qk::files::join(qk::Outbox::folder(), name)); };
    EXPECT_EQ(file("mail-1.txt"),
        "To: a@example.com, b@example.com\nSubject: 备份\nAttachment: quillfen_data.zip ()\n\n正文");
    EXPECT_EQ(file("mail-1-quillfen_data.zip"), std::string("PK\x03\x04", 4));
    EXPECT_EQ(file("mail-2.txt"), "To: \nSubject: S\n\nB");
    EXPECT_EQ(qk::Outbox::mailAttachments(),
        std::vector<std::string> { qk::files::join(qk::Outbox::folder(), "mail-1-quillfen_data.zip") });

    ASSERT_TRUE(qk::files::write(qk::files::join(qk::Sandbox::device(), "no-mail"), ""));
    EXPECT_FALSE(qk::Outbox::canSendMail());
}

} // namespace
