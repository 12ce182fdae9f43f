#pragma once

#include "memo/MemoEditorLayout.h"
#include "pages/DiarySelectDateClient.h"
#include "pages/Draft.h"
#include "pages/FenlieEditor.h"
#include "pages/KeyboardHiding.h"
#include "platform/foundation/Dates.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImagePickerDelegate.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "userdata/BmemoRow.h"
#include "userdata/QKDiaryData.h"
#include "userdata/QKGlobalDatabase.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MemoRecordingsList;
class PopupView;
struct QKDiaryEditViewRurEdurArguments;

namespace qk {
class Button;
class SpeechRecognizer;
class ImageView;
class Label;
class ScrollView;
class TextField;
struct Notification;
} // namespace qk

// The memo editor: title, content, start and end, repeat rule, reminder lead, importance,
// category, pictures and recordings of one ordinary or important memo. It also shows an event
// imported from the system calendar, read-only. The opener adds its view over its own; the
// editor removes it again when it closes, revealing what lies under it from the left.
class QKDiaryEditViewRurEdur : public qk::ViewController,
                               public qk::TextFieldDelegate,
                               public qk::TextViewDelegate,
                               public qk::ActionSheetDelegate,
                               public qk::AlertViewDelegate,
                               public FenlieEditor,
                               public DiarySelectDateClient,
                               public KeyboardHiding,
                               public qk::ImagePickerDelegate {
public:
    enum class Mode {
        NewMemo,
        StoredMemo,
        ImportedEvent, // read-only
        Missing, // the row asked for is gone; the editor closes as it comes up
    };
    // Who asks the editor to close: the right swipe, the back control (tag 1101) and the program's
    // end drop the pictures of a memo that was never saved; Done and delete close without a sender.
    enum class BackSender { None, Swipe, BackControl, ProgramEnd };
    static constexpr int kBackControlTag = 1101;
    static constexpr int kDeleteSheetTag = 3;
    static constexpr int kDeletePictureSheetTag = 5;

    // A new memo.
    QKDiaryEditViewRurEdur();
    ~QKDiaryEditViewRurEdur() override;
    // The stored memo whose createtime/1000 is the key.
    static std::shared_ptr<QKDiaryEditViewRurEdur> initWithArrayData(std::int64_t key);
    // The imported calendar event with that createtime/1000 and title.
    static std::shared_ptr<QKDiaryEditViewRurEdur> initWithArraySystemData(std::int64_t key, const std::string& title);

    // The page its opener asks the registry for: the row the arguments name, and the main screen
    // when that opened it.
    static std::shared_ptr<QKDiaryEditViewRurEdur> make(
        qk::ViewController& opener, const QKDiaryEditViewRurEdurArguments& arguments);

    // What the opener hands over. Back pointers are not owned.
    void setBRootOpen(bool open) { bRootOpen = open; }
    void setQkRootViewController(std::weak_ptr<qk::ViewController> root) { m_qkRootViewController = std::move(root); }
    void setStartAlreadyDate(std::optional<qk::Date> start) { startAlreadyDate = start; }
    void setLDisItemKey(std::int64_t key) { lDisItemKey = key; }

    Mode mode() const { return m_mode; }

    // Saving, leaving and deleting.
    void buttonPressedDone();
    void buttonPressedDoneDown();
    void buttonPressedBack(BackSender sender);
    void buttonPressedTrash();
    // A window's close drops typed text as the way back would: it asks the same question.
    bool askBeforeEnding(std::function<void()> end) override;
    // Writes the memo: a new memo under the given creation second, a stored one over its row.
    // False when the database refused it; the editor then keeps everything as it was.
    bool SaveData(std::int64_t createSecond);
    // A picture or recording was taken out of a stored memo: its row follows at once.
    void saveAfterMediaRemoval();

    // Start, end, importance, repeat and reminder, and their three pickers.
    void buttonPressedSelectDate();
    void ShowDatePickerView();
    void buttonPressedRepaly();
    void buttonPressedRemainder();
    // The picker over the editor, kept while it is shown.
    const std::shared_ptr<qk::ViewController>& pickerShown() const { return m_picker; }
    void SetTime(qk::Date start, qk::Date end) override;
    void setTiXingTmpDate(qk::Date start) override { TiXingTmpDate = start; }
    void dateTimeChosen() override;
    void SetIsImportant(int important);
    void buttonPressedImportant();
    void SetReplayData(int rule);
    void setInterval(int value) { interval = value; }
    // The end of the series chosen in the repeat picker; none keeps the end the rule left.
    void setEndTimeDate(std::optional<qk::Date> end);
    void setZhou(int unit) { zhou = unit; }
    void setCategoryValue(int value) { categoryValue = value; }
    void SetReminderData(int row);
    void setTiXingTiQian();
    // 10 while a picker is open: taps on the editor's view are then the picker's.
    void setTapFlag(int flag) override;
    int getTapFlag() const { return tapFlag; }

    // Layout and keyboard.
    void setViewFrame();
    void setBackGround();
    void registerForKeyboardNotifications();
    void keyboardWasShown(const qk::Notification& notification);
    void keyboardWillBeHidden(const qk::Notification& notification);
    void setTextViewEditStatus();
    void HideKeyBoard() override;
    void ClickMoreButton();
    void ClickMoreButtonOutSide();
    // A tap outside the title and the content: both give up the keyboard.
    void backgroundTap();
    void exitKeyboard(qk::View& sender);
    void hideRightToolView();
    double getTextViewContentSizeHeight(qk::TextView& textView) const;

    // Pictures of the strip under the content: four tags each (delete button, picture, browse
    // button, one spare).
    int AddImageToScrollView(const qk::Image& image);
    // The album page, and the camera straight from the tool bar.
    void buttonPressAlbum();
    void buttonPressCamera();
    void didFinishPickingImage(qk::ViewController& picker, const qk::PickedImage& picked) override;
    void imagePickerDidCancel(qk::ViewController& picker) override;
    // A picture saved by the album page or the camera under that file name.
    void returnFormAlbumImagesTableView(const qk::Image& image, const std::string& fileName);
    // "%ld.jpg" of the current second, or of the next second whose file is not taken yet.
    static std::string freeImageName();
    void PressDeletePicView(int deleteTag);
    void DeletePicView(int deleteTag);
    void DeleteImage(int pictureTag);
    void buttonOpenImagesBrowse(int browseTag);
    // The files of a memo that was never saved: its new pictures and recordings.
    void deleteImages();

    // Recordings.
    void luyinButtonPressed();
    void creatTableView();
    void playRecording(int row);
    void deletefile(int row);
    MemoRecordingsList* recordings() const { return m_recordings.get(); }

    // Dictation into the field touched last.
    void startListenAction();
    void onResult(const std::string& text);
    void onError(int code);

    // Sharing and the category.
    void testSNSActionSheet();
    void fenleiPressed();

    // The category handed over by the category pages, and the recording left by the recorder.
    void setFenLeiName(const std::string& name) override;
    void viewWillAppear(qk::Animated animated) override;

    // Text inputs.
    bool textFieldShouldBeginEditing(qk::TextField&) override;
    bool textFieldShouldReturn(qk::TextField&) override;
    bool textViewShouldBeginEditing(qk::TextView&) override;
    void textViewDidBeginEditing(qk::TextView&) override;
    void textViewDidChange(qk::TextView&) override;
    void textViewDidLayOutText(qk::TextView&) override;
    // The text's box as tall as its text, the pictures and recordings under it moved with it;
    // `followText`: a box that grew scrolls the page down with its text.
    void fitTextBox(qk::TextView& textView, bool followText = true);

    void clickedButtonAtIndex(qk::ActionSheet& sheet, int buttonIndex) override;

    // State, read by the pickers and by tests.
    // The stored memo, or the imported event read from systemBmemo; empty for a new memo.
    std::optional<BmemoRow> bmemoArray;
    std::int64_t lItemKey = 0;
    std::int64_t lDisItemKey = 0;
    qk::Date startTmpDate;
    qk::Date endTmpDate;
    qk::Date TiXingTmpDate;
    std::optional<qk::Date> startAlreadyDate;
    int tiQianTiXingFlag = 1;
    int cycle = 0;
    int interval = 0;
    int zhou = 0;
    int categoryValue = 0;
    int nImportant = 0;
    int rurEdurFlag = 0;
    int deleteFlag = 2;
    int textNum = 0;
    bool bRootOpen = false;
    std::vector<qk::UsersText> tempFilesArray;
    std::vector<std::string> imgPrePaths;
    std::map<int, std::string> nPreTagDic;
    std::vector<int> nTagAry;
    std::vector<qk::Image> imagesArray;
    std::string fenLeiName;
    std::string feileiPassString;
    std::string curString;
    QKDiaryData diaryData;
    double imageStartY = 0;
    double fTextViewHeight = 0;
    int keyboardhight = 0;
    int forKeyBoardheight = 0;
    int imagesMiddleHeight = 0;
    int scrollImageViewHeight = 0;
    bool bChangeViewSize = false;

    // Outlets.
    std::shared_ptr<qk::ImageView> imageView, imageViewyoudi, imagesxTop, imagesxMiddle, imagesxButtom;
    std::shared_ptr<qk::ScrollView> scrollImageView;
    std::shared_ptr<qk::TextField> textFieldTitle;
    std::shared_ptr<qk::TextView> textViewContent;
    std::shared_ptr<qk::Label> LabelContent, labelxiaheng;
    std::shared_ptr<qk::Label> labelGLDate, labelWeek, labelTimeText;
    std::shared_ptr<qk::ImageView> xialajiantou;
    std::shared_ptr<qk::Button> btnSelectDate, btnBack, btnDone, btnHideKeyBoard, btnHide;
    std::shared_ptr<qk::ImageView> btnDoneImageView;
    std::shared_ptr<qk::Label> labelxinwancheng;
    std::shared_ptr<qk::Button> btnzhongyao;
    std::shared_ptr<qk::ImageView> imageZYFlag, imagePLFlag, imagechongfu, imageXTXHint;
    std::shared_ptr<qk::Label> fenleiLabel;
    std::shared_ptr<qk::Button> btnFenlei, FenLeiMenuBtn;
    std::shared_ptr<qk::View> buttomToolView, rightToolView, toolbarForBag, touMingHuiSeiView;
    std::shared_ptr<qk::Button> btnlxing, btnchongfu, btnCamera, btnAlbum, btnMore;
    std::shared_ptr<qk::Label> labeltixing, labelchongfu, labelCamera, labelAlbum;
    std::shared_ptr<qk::Button> btnDelete, btntrash, luyinButton;
    std::shared_ptr<qk::ImageView> imgtrash, gengduobeijing;
    std::shared_ptr<PopupView> popView;
    std::shared_ptr<qk::SpeechRecognizer> iflyRecognizerView;
    std::string deleteluyinString;
    int btnNowDelete = 0;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(qk::Animated animated) override;

private:
    void buildHeader(qk::View& root);
    void buildContent(qk::View& root);
    void buildToolBars(qk::View& root);
    // Fills the editor from its row or as a new memo.
    void ruredur();
    void loadImportedEvent();
    void loadStoredMemo();
    void loadNewMemo();
    void closeMissingMemo();
    void applyCategory();
    void layoutContentForLoadedText();
    void moveToolBar(double y);
    // What the tool bar and the keyboard under it cover of the page is out of its sight: the page
    // scrolls its end, and the caret, above them.
    void keepPageClearOf(bool keyboardUp);
    void placeHideKeyBoardButton();
    void showHideKeyBoardButton();
    // The layout without the on-screen keyboard; the title and the content stop editing unless a
    // physical keyboard took the on-screen one's place.
    enum class Editing { Ends, GoesOn };
    void layoutWithoutKeyboard(Editing editing);
    void alertFailure(const std::string& message);
    // Title or content differ from what the memo was last loaded or saved with.
    bool hasUnsavedText() const;
    void askBeforeLeaving(BackSender sender);
    void closeEditor(BackSender sender);
    void openPicker(const std::shared_ptr<qk::ViewController>& picker);
    void openPickerPrelude();
    void moveStrip(double dy, int afterTag = 0);
    void layoutRecordings();
    void listenToRecognizer();
    std::string pictureList() const;
    MemoEditorLayout::DeviceLayout deviceLayout() const;

    Mode m_mode = Mode::NewMemo;
    int tapFlag = 0;
    int m_nTag = 1000;
    std::shared_ptr<qk::GestureRecognizer> m_tapRecognizer;
    std::shared_ptr<qk::ActionSheet> m_sheet;
    std::shared_ptr<qk::ViewController> m_picker;
    std::unique_ptr<MemoRecordingsList> m_recordings;
    std::weak_ptr<qk::ViewController> m_qkRootViewController;
    bool m_closing = false;
    bool m_appeared = false;
    // The content box's height without text, as the device's layout gives it: the least a
    // shorter text gives its box back to.
    double m_emptyBoxHeight = 0;
    // The title and content as last loaded or saved.
    Draft m_draft;
    // The question before a way back or the program's end drops text the user typed.
    DraftQuestion m_leaveQuestion;
};
