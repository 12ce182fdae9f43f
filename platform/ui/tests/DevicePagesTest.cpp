#include "platform/device/Outbox.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/ShownText.h"
#include "platform/ui/Button.h"
#include "platform/ui/CameraController.h"
#include "platform/ui/Label.h"
#include "platform/ui/MailComposeController.h"
#include "platform/ui/MessageComposeController.h"
#include "platform/ui/PeoplePickerController.h"
#include "platform/ui/PhotoPickerController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "testing/AppHarness.h"
#include "testing/SandboxTest.h"
#include "testing/device/DeviceFixtures.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace qk;

// A page that opens each of the system's sheets from a button and writes what came back into
// the label "outcome".
class SheetsPage : public ViewController,
                   private PeoplePickerDelegate,
                   private ImagePickerDelegate,
                   private MessageComposeDelegate {
public:
    std::shared_ptr<WebView> web;

protected:
    void viewDidLoad() override
    {
        auto& root = view();
        root->setBackgroundColor(Color::white());
        m_outcome = std::make_shared<Label>(Rect { 10, 30, 300, 30 });
        m_outcome->setName("outcome");
        root->addSubview(m_outcome);
        addButton("openPeople", 70, [this] {
            auto picker = std::make_shared<PeoplePickerController>();
            picker->setDelegate(this);
            presentViewController(picker, Animated::Yes);
        });
        addButton("openPhotos", 120, [this] {
            auto picker = std::make_shared<PhotoPickerController>();
            picker->setDelegate(this);
            presentViewController(picker, Animated::Yes);
        });
        addButton("openCamera", 170, [this] {
            auto camera = std::make_shared<CameraController>();
            camera->setDelegate(this);
            presentViewController(camera, Animated::Yes);
        });
        addButton("compose", 220, [this] {
            if (!MessageComposeController::canSendText()) {
                m_outcome->setText("cannot send");
                return;
            }
            auto composer = std::make_shared<MessageComposeController>();
            composer->setRecipients({ "13800138000", "10086" });
            composer->setBody("端午安康");
            composer->setDelegate(this);
            presentViewController(composer, Animated::Yes);
        });
        web = std::make_shared<WebView>(Rect { 0, 280, 320, 200 });
        web->setName("web");
        web->loadHTMLString("<p><a href=\"tel:4006-000-000\">拨打 4006-000-000</a></p>");
        root->addSubview(web);
    }

private:
    void addButton(const char* name, double y, std::function<void()> action)
    {
        auto button = std::make_shared<Button>(Rect { 10, y, 200, 40 });
        button->setName(name);
        button->setTitle(name);
        button->setTitleColor(Color::black());
        button->addTarget(ControlEvent::TouchUpInside, {}, [action = std::move(action)](Control&) { action(); });
        view()->addSubview(button);
    }

    void peoplePickerDidSelectPerson(PeoplePickerController&, const Person& person) override
    {
        m_outcome->setText("person " + person.compositeName());
        dismissViewController(Animated::Yes);
    }
    void peoplePickerDidCancel(PeoplePickerController&) override
    {
        m_outcome->setText("people cancelled");
        dismissViewController(Animated::Yes);
    }
    void didFinishPickingImage(ViewController&, const PickedImage& picked) override
    {
        m_outcome->setText("image " + std::to_string(picked.image.pixelWidth()) + "x"
            + std::to_string(picked.image.pixelHeight()) + (picked.asset ? " from library" : " from camera"));
        dismissViewController(Animated::Yes);
    }
    void imagePickerDidCancel(ViewController&) override
    {
        m_outcome->setText("image cancelled");
        dismissViewController(Animated::Yes);
    }
    void didFinishWithResult(MessageComposeController&, MessageComposeResult result) override
    {
        m_outcome->setText(result == MessageComposeResult::Sent ? "message sent"
                : result == MessageComposeResult::Cancelled     ? "message cancelled"
                                                                : "message failed");
        dismissViewController(Animated::Yes);
    }

    std::shared_ptr<Label> m_outcome;
};

class SheetsDelegate : public ApplicationDelegate {
public:
    std::shared_ptr<SheetsPage> page;
    bool didFinishLaunching(Application&) override
    {
        window = std::make_shared<Window>(Screen::main().bounds());
        page = std::make_shared<SheetsPage>();
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        return true;
    }
};

class DevicePages : public SandboxTest {
protected:
    void SetUp() override
    {
        fixtures::writeDeviceFile("Contacts/people.vcf",
            "BEGIN:VCARD\nVERSION:3.0\nN:张;三;;;\nTEL;TYPE=CELL:13800138000\nEND:VCARD\n"
            "BEGIN:VCARD\nVERSION:3.0\nN:李;四;;;\nEND:VCARD\n"
            "BEGIN:VCARD\nVERSION:3.0\nN:Smith;John;;;\nEND:VCARD\n");
        fixtures::writeDeviceFile(
            "Photos/Camera Roll/IMG_0001.JPG", fixtures::jpegPicture({ .width = 12, .height = 9 }));
        fixtures::writeDeviceFile("Photos/Camera Roll/IMG_0002.PNG", fixtures::pngPicture(6, 6));
        fixtures::writeDeviceFile("Photos/旅行/IMG_0100.JPG", fixtures::jpegPicture({ .width = 16, .height = 8 }));
        harness = std::make_unique<qk::testing::AppHarness>([this] {
            delegate = std::make_shared<SheetsDelegate>();
            return delegate;
        });
        ASSERT_TRUE(harness->launch());
    }

    // Runs script lines; fails the test on a bad line.
    void run(const std::string& lines)
    {
        std::istringstream script(lines);
        std::ostringstream out;
        EXPECT_TRUE(harness->runScript(script, out)) << out.str();
    }
    std::string outcome() { return harness->find<Label>("outcome")->text(); }

    std::unique_ptr<qk::testing::AppHarness> harness;
    std::shared_ptr<SheetsDelegate> delegate;
};

TEST_F(DevicePages, ScriptsPickAPersonSearchAndCancel)
{
    run("tap openPeople\nadvance 1\n");
    auto* picker = dynamic_cast<PeoplePickerController*>(delegate->page->presentedViewController());
    ASSERT_TRUE(picker);
    std::vector<std::string> titles;
    for (const auto& s : picker->shownSections())
        titles.push_back(s.title);
    EXPECT_EQ(titles, (std::vector<std::string> { "L", "S", "Z" }));
    harness->saveScreenshot("device-pages-people-picker");

    run("tap peoplePicker.search.field\ntype zhang\n");
    ASSERT_EQ(picker->shownSections().size(), 1u);
    EXPECT_TRUE(harness->find("person:张三"));
    EXPECT_FALSE(harness->find("person:李四"));
    run("tap peoplePicker.search.cancel\n");
    EXPECT_EQ(picker->shownSections().size(), 3u);
    run("tap person:张三\nadvance 1\n");
    EXPECT_EQ(outcome(), "person 张三");
    EXPECT_FALSE(delegate->page->presentedViewController());

    run("tap openPeople\nadvance 1\ntap peoplePicker.cancel\nadvance 1\n");
    EXPECT_EQ(outcome(), "people cancelled");
    EXPECT_FALSE(delegate->page->presentedViewController());
}

TEST_F(DevicePages, APeoplePickerWithoutAccessSaysSo)
{
    fixtures::writeDeviceFile("permissions", "contacts denied\n");
    run("tap openPeople\nadvance 1\n");
    EXPECT_TRUE(harness->find("peoplePicker.denied"));
    EXPECT_FALSE(harness->find("person:张三"));
}

TEST_F(DevicePages, ScriptsPickAPhotoFromAnAlbumAndCancel)
{
    run("tap openPhotos\nadvance 1\n");
    harness->saveScreenshot("device-pages-photo-albums");
    EXPECT_TRUE(harness->find("album:Camera Roll"));
    run("tap album:旅行\n");
    EXPECT_TRUE(harness->find("photo:0"));
    EXPECT_FALSE(harness->find("photo:1"));
    run("tap photoPicker.back\ntap album:Camera Roll\n");
    harness->saveScreenshot("device-pages-photo-grid");
    run("tap photo:0\nadvance 1\n");
    EXPECT_EQ(outcome(), "image 12x9 from library");

    run("tap openPhotos\nadvance 1\ntap photoPicker.cancel\nadvance 1\n");
    EXPECT_EQ(outcome(), "image cancelled");
    EXPECT_FALSE(delegate->page->presentedViewController());
}

TEST_F(DevicePages, TheCameraHandsOverTheNextPictureThenCancels)
{
    fixtures::writeDeviceFile("Camera/shot.png", fixtures::pngPicture(5, 7));
    run("tap openCamera\nadvance 1\nadvance 1\n");
    EXPECT_EQ(outcome(), "image 5x7 from camera");
    run("tap openCamera\nadvance 1\nadvance 1\n");
    EXPECT_EQ(outcome(), "image cancelled");
    EXPECT_FALSE(delegate->page->presentedViewController());
}

TEST_F(DevicePages, AComposedMessageLandsInTheOutboxWithItsRecipients)
{
    run("tap compose\nadvance 1\n");
    harness->saveScreenshot("device-pages-message-composer");
    EXPECT_NE(harness->dump().find("13800138000、10086"), std::string::npos);
    run("tap messageComposer.body\ntype ，阖家幸福\ntap messageComposer.send\nadvance 1\n");
    EXPECT_EQ(outcome(), "message sent");
    EXPECT_EQ(
        files::read(files::join(Outbox::folder(), "message-1.txt")), "To: 13800138000, 10086\n\n端午安康，阖家幸福");

    run("tap compose\nadvance 1\ntap messageComposer.cancel\nadvance 1\n");
    EXPECT_EQ(outcome(), "message cancelled");
    EXPECT_FALSE(files::exists(files::join(Outbox::folder(), "message-2.txt")));

    fixtures::writeDeviceFile("no-messages", "");
    run("tap compose\nadvance 1\n");
    EXPECT_EQ(outcome(), "cannot send");
}

// A mail sheet holds its delegate weakly: once the page that opened it is gone, finishing the
// sheet calls nothing.
TEST_F(DevicePages, AMailSheetCallsItsDelegateOnlyWhileItLives)
{
    struct Listener : MailComposeDelegate {
        explicit Listener(std::vector<MailComposeResult>& results)
            : heard(results)
        {
        }
        void didFinishWithResult(MailComposeController&, MailComposeResult result) override { heard.push_back(result); }
        std::vector<MailComposeResult>& heard;
    };
    std::vector<MailComposeResult> heard;
    for (bool gone : { false, true }) {
        auto listener = std::make_shared<Listener>(heard);
        auto sheet = std::make_shared<MailComposeController>();
        sheet->setMailComposeDelegate(listener);
        if (gone)
            listener.reset();
        sheet->cancel();
    }
    EXPECT_EQ(heard, std::vector<MailComposeResult> { MailComposeResult::Cancelled });
}

// A mail leaves as text: the program's words of its subject and body are written in the script
// shown when they are set, as a subject on screen is; what the user wrote stays his.
TEST_F(DevicePages, AMailIsWrittenInTheScriptOfItsTime)
{
    setShownTextFilter([](std::string_view text) { return "[" + std::string(text) + "]"; });
    auto sheet = std::make_shared<MailComposeController>();
    sheet->setSubject("栎汀万年历备份");
    sheet->setMessageBody("已备份的数据，" + userText("密码123") + "。");
    sheet->view();
    EXPECT_EQ(sheet->subject(), "[栎汀万年历备份]");
    EXPECT_EQ(sheet->messageBody(), "[已备份的数据，]密码123[。]");
    setShownTextFilter({});
}

// Recipients are written as the address book writes them and an attachment keeps its file name:
// the sheets show them so beside their own words, which follow the script. A message leaves as a
// mail does, in the script of its time, with what the user wrote as he wrote it.
TEST_F(DevicePages, TheSheetsShowTheUsersWordsAsWrittenAndAMessageLeavesInTheScriptOfItsTime)
{
    setShownTextFilter([](std::string_view text) { return "[" + std::string(text) + "]"; });
    const std::vector<std::string> recipients { "张三", "13800138000" };
    auto mail = std::make_shared<MailComposeController>();
    mail->setToRecipients(recipients);
    mail->addAttachmentData("PK", "application/zip", "我的备份.zip");
    auto message = std::make_shared<MessageComposeController>();
    message->setRecipients(recipients);
    message->setBody("端午安康，" + userText("老同学") + "。");
    struct Case {
        ViewController& sheet;
        const char* view;
        const char* shown;
    } cases[] = {
        { *mail, "mailComposer.recipients", "[收件人：]张三[、]13800138000" },
        { *mail, "mailComposer.attachment", "[附件：]我的备份.zip" },
        { *message, "messageComposer.recipients", "[收件人：]张三[、]13800138000" },
        { *message, "messageComposer.body", "[端午安康，]老同学[。]" },
    };
    for (const auto& c : cases) {
        View* view = c.sheet.view()->viewNamed(c.view);
        ASSERT_NE(view, nullptr) << c.view;
        EXPECT_NE(view->dump().find(std::string("text=\"") + c.shown + "\""), std::string::npos) << view->dump();
    }
    EXPECT_EQ(message->body(), "[端午安康，]老同学[。]");
    setShownTextFilter({});
}

// An album the user made keeps its name as he wrote it, in the list and over its pictures; the
// camera roll is the system's and follows the script.
TEST_F(DevicePages, AnAlbumsNameStaysAsWritten)
{
    setShownTextFilter([](std::string_view text) { return "[" + std::string(text) + "]"; });
    run("tap openPhotos\nadvance 1\n");
    auto shows = [&](const char* text) { return harness->dump().find(std::string("text=\"") + text + "\""); };
    EXPECT_NE(shows("旅行"), std::string::npos) << harness->dump();
    EXPECT_NE(shows("[相机胶卷]"), std::string::npos);
    run("tap album:旅行\n");
    EXPECT_NE(shows("旅行"), std::string::npos) << harness->dump();
    EXPECT_EQ(shows("[旅行]"), std::string::npos);
    setShownTextFilter({});
}

TEST_F(DevicePages, ATelLinkInAWebPageGoesToTheURLOpener)
{
    auto& web = *delegate->page->web;
    ASSERT_FALSE(web.document().blocks().empty());
    Point link = web.convertPointTo(web.document().blocks().front().frame.origin, nullptr);
    std::ostringstream script;
    script << "tap " << link.x + 20 << " " << link.y + 8 << "\nadvance 1\n";
    run(script.str());
    EXPECT_EQ(Outbox::openedURLs(), std::vector<std::string> { "tel:4006-000-000" });
    EXPECT_FALSE(web.canGoBack()); // the page stayed
    web.loadRequest("sms:10086");
    EXPECT_EQ(Outbox::openedURLs(), (std::vector<std::string> { "tel:4006-000-000", "sms:10086" }));
    EXPECT_FALSE(web.canGoBack());
}

} // namespace
