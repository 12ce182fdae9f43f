/*
 * Drives the memo editor on an EditorStage through its media features: album and picture strip,
 * picture browser, recordings, dictation, sharing, and the category and recorder pages. A typical
 * test prepares files or a stored row, opens the editor, acts by tapping or by calling the
 * editor's methods, and lets staged time pass with advance before it looks. Results are then read
 * at three levels: the views on screen, the files in the documents and outbox folders, and the
 * stored memo row. The order matters within a test, because later steps build on the list, tags
 * and outbox left by earlier ones.
 */
#include "app/tests/MemoEditorStage.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalImages.h"
#include "memo/AlbumImageViewController.h"
#include "memo/ImagesBrowserViewController.h"
#include "memo/MemoPictureFiles.h"
#include "memo/MemoRecordingsList.h"
#include "memo/MyScrollView.h"
#include "memo/PopupView.h"
#include "pages/arguments/PlayViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/device/SpeechRecognizer.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "testing/device/DeviceFixtures.h"
#include "userdata/PhotoIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using memotest::EditorStage;

// Reads the whole file in binary, so image bytes arrive unchanged. A file that cannot be opened
// gives an empty string, so a check for non-empty content covers existence too.
std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A picture of that size as a file of the editor's strip.
std::string storedPicture(const std::string& name, int width, int height)
{
    // Nothing is drawn, since the tests look at size and file name rather than content. The name
    // comes back so that the call can stand directly in a memo's picture list.
    auto image = qk::Image::render({ double(width), double(height) }, 1, [](qk::GraphicsContext&) {});
    EXPECT_TRUE(qk::files::write(QKGlobal::GetDemainDocFilePath(name), image.encodeJPEG(0.5)));
    return name;
}

// The pointers belong to the strip's scroll view. After a picture is deleted, collect them again
// instead of using an old list.
std::vector<qk::View*> stripPictures(QKDiaryEditViewRurEdur& editor)
{
    std::vector<qk::View*> pictures;
    for (const auto& child : editor.scrollImageView->subviews()) {
        if (child->name() == "memoPicture")
            pictures.push_back(child.get());
    }
    // Subviews come in the order they were added or layered, which need not be the order on
    // screen, so the vertical position decides what counts as first, second and third.
    std::sort(pictures.begin(), pictures.end(), [](auto* a, auto* b) { return a->frame().y() < b->frame().y(); });
    return pictures;
}

// Opens a memo already in the store. The key is the creation second returned by storeMemo, and it
// goes into both arguments. The second of staged time lets the page settle before the stage is
// asked for its editor.
std::shared_ptr<QKDiaryEditViewRurEdur> openStored(EditorStage& stage, std::int64_t key)
{
    QKDiaryEditViewRurEdurArguments arguments;
    arguments.arrayDataKey = key;
    arguments.lDisItemKey = key;
    auto page = PageRegistry::make("QKDiaryEditViewRurEdur", stage.stage.root(), arguments);
    stage.stage.rootView().addSubview(page->view());
    stage.harness().advance(1);
    return stage.editor();
}

// Puts a row into the store without going through the editor. Start and end are the same moment,
// 9:00 on 21 May 2026, so the memo has no span of its own. The key is taken from the insert's
// result, which is what openStored needs.
std::int64_t storeMemo(const std::string& title, std::vector<std::string> pictures, std::vector<std::string> records)
{
    MemoInput input;
    input.createSecond = 1'779'000'000;
    input.start = input.end = QKGlobal::localDate(2026, 5, 21, 9, 0);
    input.reminder = ReminderOffset::AtStart;
    input.title = title;
    input.pictures = std::move(pictures);
    input.records.assign(records.begin(), records.end());
    auto result = BmemoStore::insert(BmemoRow::derive(input));
    EXPECT_TRUE(result.saved());
    return result.createSecond;
}

// Collects the texts shared so far, oldest first. Numbering starts at 1 and the first missing
// number ends the search. The list grows through a test: after a second share it holds two texts,
// not just the latest.
std::vector<std::string> outboxTexts()
{
    std::vector<std::string> texts;
    for (int n = 1;; ++n) {
        std::string path = qk::files::join(qk::Outbox::folder(), "share-" + std::to_string(n) + ".txt");
        if (!qk::files::exists(path))
            break;
        texts.push_back(readFile(path));
    }
    return texts;
}

TEST(MemoAlbum, SevenPhotosShowEightItemsAndTwoChosenInOneSecondKeepTheirOwnFiles)
{
    EditorStage stage({ .before = [] {
        // Seven photos with capture dates from 1 to 7 May. The counter stays a single digit, so
        // the zero put before it gives a valid two-digit day and an even file name.
        for (int i = 1; i <= 7; ++i) {
            qk::fixtures::JpegOptions photo;
            photo.width = 640;
            photo.height = 480;
            photo.dateTimeOriginal = "2026:05:0" + std::to_string(i) + " 10:00:00";
            qk::fixtures::writeDeviceFile(
                "Photos/Camera Roll/IMG_000" + std::to_string(i) + ".JPG", qk::fixtures::jpegPicture(photo));
        }
    } });
    // The index is loaded before the album opens, so that the item count below rests on the seven
    // files just written.
    ASSERT_TRUE(PhotoIndex::getImagesFromIphoneAlbum());
    auto editor = stage.addMemo();
    stage.typeInto("textFieldTitle", "album");

    // Opens the album, checks its layout and picks one item. It returns a value, and the ASSERT
    // macros work only in functions returning void; hence the EXPECT checks and the early return
    // when no album is shown.
    auto choose = [&](int item) {
        stage.tap("btnAlbum");
        auto album = std::dynamic_pointer_cast<AlbumImageViewController>(editor->pickerShown());
        EXPECT_TRUE(album);
        if (!album)
            return album;
        // Seven photos make eight items, numbered 0 to 7. With three to a row they fill 0 to 2, 3
        // to 5, and 6 and 7, which gives three rows with the last place empty.
        EXPECT_EQ(album->AlbumImagesArray.size(), 8u);
        EXPECT_EQ(album->AlbumTableView->numberOfRowsInSection(0), 3);
        stage.harness().advance(0.5);
        // The third row holds items 6 and 7.
        album->AlbumTableView->scrollToRowAtIndexPath({ 0, 2 }, qk::TableViewScrollPosition::Bottom, qk::Animated::No);
        stage.harness().advance(0.5);
        auto* third = album->AlbumTableView->cellForRowAtIndexPath({ 0, 2 });
        EXPECT_TRUE(third && third->viewNamed("albumItem6") && third->viewNamed("albumItem7"));
        EXPECT_FALSE(third && third->viewNamed("albumItem8"));
        if (item == 1)
            stage.harness().saveScreenshot("memo-album");
        album->touchOrSelect(item);
        stage.harness().advance(0.5);
        return album;
    };
    choose(1);
    choose(2);
    // Stops here unless there are two entries, because names[0] and names[1] are read below.
    ASSERT_EQ(editor->nPreTagDic.size(), 2u);
    std::vector<std::string> names;
    for (const auto& [tag, name] : editor->nPreTagDic) {
        names.push_back(name);
        EXPECT_TRUE(qk::files::exists(QKGlobal::GetDemainDocFilePath(name))) << name;
    }
    // If both choices had been given one name, the second file would have replaced the first and
    // the existence checks above would still pass. Comparing the names rules that out.
    EXPECT_NE(names[0], names[1]);
    stage.harness().saveScreenshot("memo-picture-strip");
    stage.tap("btnDone");
    auto row = EditorStage::onlyRow("album");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->pictures.size(), 2u);
}

TEST(MemoPictures, TheStripFitsPicturesDeletesOneAndOpensTheBrowserOnTheRightPage)
{
    EditorStage stage;
    auto key = storeMemo("strip",
        { storedPicture("1.jpg", 640, 480), storedPicture("2.jpg", 200, 100), storedPicture("3.jpg", 640, 480) }, {});
    auto editor = openStored(stage, key);
    auto pictures = stripPictures(*editor);
    ASSERT_EQ(pictures.size(), 3u);
    // A 640 by 480 picture is brought to 300 points wide, so its height is 480 * 300 / 640 = 225.
    // The frame's own y is put into the expected value, which leaves x, width and height as what
    // is tested.
    EXPECT_EQ(pictures[0]->frame(), qk::Rect(10, pictures[0]->frame().y(), 300, 225));
    EXPECT_EQ(pictures[1]->frame().y(), pictures[0]->frame().maxY() + 20);
    // A picture no wider than 300 points keeps its size, centred.
    EXPECT_EQ(pictures[1]->frame(), qk::Rect(60, pictures[1]->frame().y(), 200, 100));
    // Taken before the deletion, because the new position is measured against it.
    double thirdY = pictures[2]->frame().y();

    // Deleting the second moves the third up by its height and 10.
    editor->PressDeletePicView(pictures[1]->tag() - 1);
    ASSERT_TRUE(stage.harness().tap(QKGlobal::GetCaptionByKey("QKAPP_DELETE")));
    stage.harness().advance(1);
    // Collected anew, since the old list still holds a pointer to the deleted picture.
    pictures = stripPictures(*editor);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[1]->frame().y(), thirdY - 110);
    EXPECT_FALSE(qk::files::exists(QKGlobal::GetDemainDocFilePath("2.jpg")));
    // The stored memo follows at once, in strip order.
    EXPECT_EQ(EditorStage::onlyRow("strip")->pictures, (std::vector<std::string> { "1.jpg", "3.jpg" }));

    // A tap on the third picture opens the browser on page 1.
    editor->buttonOpenImagesBrowse(pictures[1]->tag() + 1);
    stage.harness().advance(0.5);
    auto browser = std::dynamic_pointer_cast<ImagesBrowserViewController>(editor->pickerShown());
    ASSERT_TRUE(browser);
    // Pages count from 0. Of the two pictures left, the former third is now the second, hence page
    // 1.
    EXPECT_EQ(browser->lastPage, 1);
    // Pages lie 340 apart: page 1 begins at 340, and two pages make a content width of 680.
    EXPECT_EQ(browser->scrView->contentOffset().x, 340);
    EXPECT_EQ(browser->scrView->contentSize().width, 680);
    stage.harness().saveScreenshot("memo-picture-browser");

    // Pinching stops at four times the fitted size.
    auto* page = dynamic_cast<MyScrollView*>(browser->scrView->subviews().at(1).get());
    ASSERT_TRUE(page);
    page->setZoomScale(6);
    EXPECT_EQ(page->zoomScale(), 4);
    // The lower end is held as well: a zoom of 0.5 comes back as 1, the fitted size.
    page->setZoomScale(0.5);
    EXPECT_EQ(page->zoomScale(), 1);
    // The tighter side decides: 320 / 1000 = 0.32 against 480 / 400 = 1.2, so 400 * 0.32 gives a
    // height of 128. The 300 by 200 picture on the next line already fits and is not enlarged.
    EXPECT_EQ(MyScrollView::fittedSize({ 1000, 400 }, { 320, 480 }), (qk::Size { 320, 128 }));
    EXPECT_EQ(MyScrollView::fittedSize({ 300, 200 }, { 320, 480 }), (qk::Size { 300, 200 }));

    // The page on screen is what is shared.
    browser->testSNSActionSheet();
    stage.harness().advance(0.5);
    EXPECT_EQ(outboxTexts(), (std::vector<std::string> { ImagesBrowserViewController::kShareText }));
    browser->pressBack();
    EXPECT_FALSE(stage.harness().find("ImagesBrowserViewController"));

    // Deleting the last picture of a memo without text gives the content its room back.
    editor->textViewContent->setText("");
    // The loop runs over a list made once, so views leaving the strip do not disturb it. Each tag
    // is read just before its own deletion, in case an earlier deletion has changed it.
    for (auto* picture : stripPictures(*editor)) {
        editor->PressDeletePicView(picture->tag() - 1);
        ASSERT_TRUE(stage.harness().tap(QKGlobal::GetCaptionByKey("QKAPP_DELETE")));
        stage.harness().advance(1);
    }
    EXPECT_EQ(editor->textViewContent->frame().height(), 235);
}

TEST(MemoPictures, JpegQualityFollowsThePictureSize)
{
    // No editor is needed here, so the test sets up its own sandbox with the built bundle instead
    // of a stage.
    qk::SandboxGuard sandbox(qk::SandboxGuard::Options { qk::builtBundle() });
    auto picture = [](double w, double h) { return qk::Image::render({ w, h }, 1, [](qk::GraphicsContext&) {}); };
    // Upright or on its side, a picture of 320 by 480 is stored at full quality. The larger one
    // below drops to 0.1 or 0.2 depending on the screen, so a run checks the branch of the device
    // it runs on.
    EXPECT_EQ(QKGlobal::jpegQualityToStore(picture(320, 480).size(), QKGlobal::isRetina()), 1);
    EXPECT_EQ(QKGlobal::jpegQualityToStore(picture(480, 320).size(), QKGlobal::isRetina()), 1);
    EXPECT_EQ(
        QKGlobal::jpegQualityToStore(picture(640, 480).size(), QKGlobal::isRetina()), QKGlobal::isRetina() ? 0.1 : 0.2);
}

TEST(MemoRecordings, TheListShowsStoredAndNewRecordingsAndDeletesOne)
{
    EditorStage stage;
    // The contents are not real audio; it is enough that the files exist. c.caf is left out of the
    // stored list on purpose, to serve later as the new recording.
    ASSERT_TRUE(qk::files::createDirectories(QKGlobal::GetDemainDocFilePath("RecordFiles")));
    for (const char* name : { "a.caf", "b.caf", "c.caf" })
        ASSERT_TRUE(qk::files::write(QKGlobal::GetDemainDocFilePath(std::string("RecordFiles/") + name), "caf"));
    auto key = storeMemo("rec", {}, {});
    // Writes the column's raw text, so that reading it back is tested too: the closing semicolon
    // must not yield a third, empty name. Dividing createtime by 1000 brings it to the seconds in
    // which the key is counted.
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
        "update bmemo set records='a.caf;b.caf;' where createtime/1000=?1", { QKGlobal::SqlValue(key) }));
    std::vector<std::string> played;
    // A plain controller takes the player's place and notes which file it was handed.
    PageRegistry::registerPage<PlayViewControllerArguments>(
        "PlayViewController", [&](qk::ViewController&, const PlayViewControllerArguments& arguments) {
            played.push_back(arguments.currentRecordFile.str());
            return std::make_shared<qk::ViewController>();
        });
    auto editor = openStored(stage, key);
    ASSERT_TRUE(editor->recordings());
    EXPECT_EQ(editor->recordings()->count(), 2);
    auto* table = dynamic_cast<qk::TableView*>(editor->textViewContent->viewNamed("recordTable"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->tag(), MemoRecordingsList::kTag);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);

    // A recording handed over by the recorder goes on top.
    qk::UserDefaults::standard().setObject("recordName", "c.caf");
    editor->viewWillAppear(qk::Animated::Yes);
    EXPECT_EQ(editor->tempFilesArray, (std::vector<qk::UsersText> { "c.caf", "a.caf", "b.caf" }));
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    // Three rows of 30 points each.
    EXPECT_EQ(table->frame().height(), 90);

    // A tap on a row plays it; its delete button removes the file and the stored name.
    table->tableDelegate()->didSelectRowAtIndexPath(*table, { 0, 1 });
    stage.harness().advance(1);
    EXPECT_EQ(played, (std::vector<std::string> { "a.caf" }));
    editor->dismissViewController(qk::Animated::No);
    // The index counts in tempFilesArray, where 1 is still a.caf. The row is rewritten from the
    // whole list, so c.caf is stored as well although Done was never tapped.
    editor->deletefile(1);
    EXPECT_FALSE(qk::files::exists(QKGlobal::GetDemainDocFilePath("RecordFiles/a.caf")));
    EXPECT_EQ(editor->tempFilesArray, (std::vector<qk::UsersText> { "c.caf", "b.caf" }));
    EXPECT_EQ(EditorStage::onlyRow("rec")->records, (std::vector<qk::UsersText> { "c.caf", "b.caf" }));

    // A name whose file is gone is dropped with a notice.
    ASSERT_TRUE(qk::files::remove(QKGlobal::GetDemainDocFilePath("RecordFiles/b.caf")));
    editor->deletefile(1);
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()->message(), "b.caf 不存在");
    EXPECT_EQ(editor->tempFilesArray, (std::vector<qk::UsersText> { "c.caf" }));
    alerts.back()->dismissWithClickedButtonIndex(0, qk::Animated::No);

    // Typing keeps the list under the text and inside the growing box.
    stage.typeInto("textViewContent", "一\n二\n三\n四\n五\n六");
    // The table lies inside the text view, so its frame can be compared directly with the height
    // of the text above it.
    double text = editor->getTextViewContentSizeHeight(*editor->textViewContent);
    EXPECT_GE(table->frame().y(), text);
    EXPECT_GE(editor->textViewContent->frame().height(), table->frame().maxY());
}

TEST(MemoDictation, ResultsAppendToTheFieldTouchedLast)
{
    EditorStage stage;
    auto editor = stage.addMemo();
    // Nothing touched yet: a result goes nowhere.
    editor->textViewContent->resignFirstResponder();
    // With no field focused and textNum at 0, there is no field for a result to go to. Both are
    // set because opening a new memo may already have chosen one.
    editor->textNum = 0;
    qk::SpeechRecognizer::setScript(
        std::vector<qk::RecognitionStep> { { 0.5, qk::RecognitionStep::Kind::Result, "没有", false, 0 },
            { 0.5, qk::RecognitionStep::Kind::Error, "", false, 0 } });
    editor->startListenAction();
    stage.harness().advance(2);
    EXPECT_EQ(editor->textFieldTitle->text(), "");
    EXPECT_EQ(editor->textViewContent->text(), "");
    EXPECT_EQ(editor->popView->text(), "识别结束");

    // Typing makes the content the field touched last, so the results that follow belong there and
    // not in the title.
    stage.typeInto("textViewContent", "开始");
    qk::SpeechRecognizer::setScript(
        std::vector<qk::RecognitionStep> { { 0.3, qk::RecognitionStep::Kind::Result, "今天", false, 0 },
            { 0.3, qk::RecognitionStep::Kind::Result, "天气", false, 0 },
            { 0.3, qk::RecognitionStep::Kind::Result, "很好", true, 0 } });
    // The first notice has faded away.
    stage.harness().advance(4);
    ASSERT_FALSE(editor->popView->superview());
    editor->startListenAction();
    stage.harness().advance(2);
    // The three results are joined in order of arrival, after the typed text and without
    // separators.
    EXPECT_EQ(editor->textViewContent->text(), "开始今天天气很好");
    // A dictation that succeeds ends with the same notice as one that fails.
    EXPECT_EQ(editor->popView->text(), "识别结束");
    EXPECT_TRUE(editor->popView->superview());
    EXPECT_EQ(editor->iflyRecognizerView->parameter("domain"), "iat");
    EXPECT_EQ(editor->iflyRecognizerView->parameter("result_type"), "plain");
    // The script is set on the class and not on this editor, so it is cleared before other tests
    // run.
    qk::SpeechRecognizer::setScript(std::nullopt);
}

TEST(MemoSharing, TextWithTheIconOrThePicturesAdded)
{
    EditorStage stage;
    auto editor = stage.addMemo();
    stage.typeInto("textFieldTitle", "买菜");
    editor->testSNSActionSheet();
    stage.harness().advance(0.5);
    // A memo without pictures shares its title in brackets followed by the app's name, and the
    // icon goes along as the image.
    EXPECT_EQ(outboxTexts(), (std::vector<std::string> { "【买菜】岫云历书" }));
    auto icon = readFile(qk::files::join(qk::Outbox::folder(), "share-1.png"));
    EXPECT_FALSE(icon.empty());

    // A new memo with one picture shares that picture.
    editor->returnFormAlbumImagesTableView(
        qk::Image::render({ 40, 30 }, 1, [](qk::GraphicsContext&) {}), storedPicture("77.jpg", 40, 30));
    editor->testSNSActionSheet();
    stage.harness().advance(0.5);
    // The first share is still in the outbox, so the second one is number 2.
    ASSERT_EQ(outboxTexts().size(), 2u);
    auto picture = qk::Image::fromData(readFile(qk::files::join(qk::Outbox::folder(), "share-2.png")));
    // The size of 40 by 30 shows that the memo's picture was sent this time, not the icon.
    EXPECT_EQ(picture.size(), (qk::Size { 40, 30 }));
    EXPECT_TRUE(qk::files::exists(QKGlobal::GetDemainDocFilePath("share分享.png")));

    // Leaving the new memo unsaved takes its picture file with it.
    editor->buttonPressedBack(QKDiaryEditViewRurEdur::BackSender::BackControl);
    // The first wait lets the question about unsaved changes come up, the second lets the discard
    // finish.
    stage.harness().advance(1);
    ASSERT_TRUE(stage.harness().tap("放弃"));
    stage.harness().advance(1);
    EXPECT_FALSE(qk::files::exists(QKGlobal::GetDemainDocFilePath("77.jpg")));
}

TEST(MemoCategory, TheCategoryPickerAndTheRecorderOpenFromTheEditor)
{
    EditorStage stage;
    std::shared_ptr<qk::ViewController> picker;
    // An empty controller replaces the category page, so the test shows how the editor opens it
    // and not what it contains.
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "FenlieViewController", [&](qk::ViewController&, const PageRegistry::NoArguments&) {
            picker = std::make_shared<qk::ViewController>();
            return picker;
        });
    auto editor = stage.addMemo();
    editor->fenleiPressed();
    ASSERT_TRUE(picker);
    // The category page is laid into the editor's own view, unlike the recorder below, which is
    // presented. The tap flag stands at 10 while such a page is open.
    EXPECT_EQ(picker->view()->superview(), editor->view().get());
    EXPECT_EQ(editor->getTapFlag(), 10);
    editor->setFenLeiName("学\n习");
    editor->setTapFlag(0);
    EXPECT_EQ(editor->fenleiLabel->text(), "学习");

    // The recorder comes up over the whole screen.
    std::shared_ptr<qk::ViewController> recorder;
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "RecordAndPlyaViewController", [&](qk::ViewController&, const PageRegistry::NoArguments&) {
            recorder = std::make_shared<qk::ViewController>();
            return recorder;
        });
    editor->luyinButtonPressed();
    stage.harness().advance(1);
    ASSERT_TRUE(recorder);
    EXPECT_EQ(editor->presentedViewController(), recorder.get());
}

} // namespace
