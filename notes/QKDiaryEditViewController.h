#pragma once

#include "pages/DiarySelectDateClient.h"
#include "pages/Draft.h"
#include "pages/IDNLDelegate.h"
#include "pages/MyAlertView.h"
#include "pages/PageFrame.h"
#include "platform/device/AddressBook.h"
#include "platform/foundation/Dates.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImagePickerDelegate.h"
#include "platform/ui/MessageComposeController.h"
#include "platform/ui/PeoplePickerController.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "userdata/BmemoRow.h"
#include "userdata/QKGlobalDatabase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {
class Button;
class DatePicker;
class PhotoPickerController;
class Toolbar;
class ImageView;
class Label;
class ScrollView;
class TextField;
class TextView;
class View;
} // namespace qk

class RecordCardViewController;

// The one screen through which birthdays, anniversaries and own festivals are made, shown on
// their card, edited and deleted. Its opener adds its view over its own and slides it in; back
// slides it out again.
class QKDiaryEditViewController : public qk::ViewController,
                                  public MyAlertViewDelegate,
                                  public qk::ActionSheetDelegate,
                                  public qk::TextViewDelegate,
                                  public qk::ImagePickerDelegate,
                                  public qk::PeoplePickerDelegate,
                                  public qk::MessageComposeDelegate,
                                  public IDNLDelegate,
                                  public DiarySelectDateClient {
public:
    QKDiaryEditViewController() = default;
    ~QKDiaryEditViewController() override;
    // The stored record with that createtime in seconds, shown on its card.
    static std::shared_ptr<QKDiaryEditViewController> initWithArrayData(long createtime);
    // A contact's birthday imported from the device's calendar, shown on its card only.
    static std::shared_ptr<QKDiaryEditViewController> initWithArraySystemData(
        long createtime, const std::string& title);

    // 11 opens a new record on the own-festival form, any other value on the birthday form.
    void setShengri(int shengri) { m_shengri = shengri; }
    int shengri() const override { return m_shengri; }
    void setLDisItemKey(long key) { m_lDisItemKey = key; }
    long lDisItemKey() const { return m_lDisItemKey; }
    long lItemKey() const { return m_lItemKey; }
    // The page that opened the editor: asked to redraw the month when the editor closes, when it
    // is the main screen. Pages that show records follow the store's change notification.
    void setOpener(std::weak_ptr<qk::ViewController> opener) { m_opener = std::move(opener); }

    // The stored record shown or edited; empty for a new one.
    const std::optional<BmemoRow>& bmemoArray() const { return m_bmemoArray; }
    MemoType nImportant() const { return m_nImportant; }
    MemoCycle gongLiOrNongLi() const { return m_gongLiOrNongLi; }
    int shengRiJiNianRiFlag() const { return m_shengRiJiNianRiFlag; }
    qk::Date startTmpDate() const { return m_startTmpDate; }
    qk::Date endTmpDate() const { return m_endTmpDate; }
    const std::string& imageTitle() const { return m_imageTitle; }
    RecordCardViewController* card() const { return m_card.get(); }

    // Actions.
    void pressButtonDone();
    void changeClass(int tag);
    void bianJiButtonPress();
    void deleteButtonPress();
    void showBirthDayList();
    void pressBack();
    void hideKeyBoard();

    // Writes the record under that key; false when nothing was written.
    bool SaveData(long createtime);
    // The row's arithmetic (see YearlyRecord).
    static int getDayOfWeek(int weekday);
    static long dateTuiSuan(qk::Date a, qk::Date b);
    static std::string getTiQianString(qk::Date startDay, qk::Date reminderDay, qk::Date startDate);
    // Lays the card out as the opening does; the frame is not read.
    void setBirthdayViewFrame(const qk::Rect& frame);
    // The start setter: both date lines and the reminder text follow it.
    void SetTime(qk::Date start, qk::Date endDate) override;
    // The time and lead picker's text; once given, the reminder shows it.
    void setGetBackContent(std::optional<std::string> content) override { m_getBackContent = content.value_or(""); }
    void setTiXingTmpDate(qk::Date date) override { m_TiXingTmpDate = date; }

    // The birthday chosen from the birthday list; a save then updates it.
    void birthdayListReturn(const BmemoRow& row);
    // The greeting button of the cards.
    void turnNextViewForShengRiAndJiNianRi();

    // The solar date picker.
    void buttonPressedshengrigongli();
    void ShowDatePickerVieww();
    void toolbarItemDonePressed();
    void toolbarItemCancelPressed();
    // The lunar wheels: every turn sets the start at once.
    void Pressnongli();
    void ShowDatePickerViewww();
    void toolbarItemDonePressedd();
    void toolbarItemCancelPressedd();
    void notifyNewCalendar(IDJCalendar& calendar) override;
    // The time and lead picker of the memo book.
    void buttonPressedSelectDate();

    // The birthday's photo. A picked photo replaces the stored one only when the record is saved.
    void chooseImageAsIcon();
    void didFinishPickingImage(qk::ViewController& picker, const qk::PickedImage& picked) override;
    void imagePickerDidCancel(qk::ViewController& picker) override;
    bool SaveImage(const qk::Image& image, const std::string& filename);

    // A name and a birthday from the address book.
    void selectFromAddressBook();
    void showPeoplePickerController();
    void peoplePickerDidSelectPerson(qk::PeoplePickerController& picker, const qk::Person& person) override;
    void peoplePickerDidCancel(qk::PeoplePickerController& picker) override;
    // The picker never goes on to a person's details.
    bool shouldContinueAfterSelectingPerson(qk::PeoplePickerController&, const qk::Person&) override { return false; }
    bool shouldContinueAfterSelectingProperty(
        qk::PeoplePickerController&, const qk::Person&, qk::PersonProperty, std::size_t) override
    {
        return false;
    }
    static std::string nameForLabel(qk::PhoneLabel label);

    // Outward actions.
    void sendSMS();
    void didFinishWithResult(qk::MessageComposeController& composer, qk::MessageComposeResult result) override;
    void openPhone();

    // Keyboard.
    void keyboardWasShown();
    void keyboardWillBeHidden();
    void showHideKeyBoardButton();

    // The delete confirmation.
    void clickedButtonAtIndex(qk::ActionSheet& sheet, int buttonIndex) override;

    // A name, phone or remark typed and not saved asks before the program ends.
    bool askBeforeEnding(std::function<void()> end) override;
    void textViewDidBeginEditing(qk::TextView&) override;

    // Outlets.
    std::shared_ptr<qk::ImageView> imageView;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::Button> backButton;
    std::shared_ptr<qk::View> topViewForChangeClass;
    std::shared_ptr<qk::ScrollView> scrollImageView;
    std::shared_ptr<qk::Label> iconLabel;
    std::shared_ptr<qk::ImageView> birthdayIconImageView;
    std::shared_ptr<qk::Button> chooseIconButton;
    std::shared_ptr<qk::Label> titleLabel;
    std::shared_ptr<qk::ImageView> titleImageView;
    std::shared_ptr<qk::TextField> textFieldTitle;
    std::shared_ptr<qk::Label> phoneLable;
    std::shared_ptr<qk::ImageView> phoneImageView;
    std::shared_ptr<qk::TextField> textFieldshouji;
    std::shared_ptr<qk::Label> gNDateLabel;
    std::shared_ptr<qk::ImageView> dateImageViwe;
    std::shared_ptr<qk::Label> labelGLDate;
    std::shared_ptr<qk::Button> btngongli;
    std::shared_ptr<qk::Label> labelnongli;
    std::shared_ptr<qk::Button> btnnongli;
    std::shared_ptr<qk::ImageView> selectPoint;
    std::shared_ptr<qk::Label> tiXingDateLabel;
    std::shared_ptr<qk::ImageView> tiXingImageView;
    std::shared_ptr<qk::Label> labeljinrutix;
    std::shared_ptr<qk::Button> tiXingButton;
    std::shared_ptr<qk::Label> remarkLabel;
    std::shared_ptr<qk::ImageView> remarkImageView;
    std::shared_ptr<qk::TextView> textViewContent;
    std::shared_ptr<qk::Button> saveDataButton;
    std::shared_ptr<qk::Label> finishLabel;
    std::shared_ptr<qk::Button> bianJiButton;
    std::shared_ptr<qk::Button> shanChuButton;
    std::shared_ptr<qk::Button> showBirthdayListButton;
    std::shared_ptr<qk::Button> hideKeyBoardButton;
    // Pickers.
    std::shared_ptr<qk::Toolbar> selectdateToolbar;
    std::shared_ptr<qk::DatePicker> selectdatePickerview;
    std::shared_ptr<qk::Toolbar> selectdateToolbarr;
    std::shared_ptr<qk::View> selectdatePickervieww;
    std::shared_ptr<qk::ViewController> nongliViewController;
    std::shared_ptr<qk::PhotoPickerController> pickerPhto;
    std::shared_ptr<qk::MessageComposeController> picker1;

    static constexpr int kDeleteSheetTag = 2;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(qk::Animated animated) override;

private:
    // Opening.
    void buildForm();
    void buildKindBar(double width);
    void tianjianshengri();
    void showCard();
    void switchToEditing();
    void setIBOutletValueForBianJi();

    // Form.
    void layoutKind();
    void moveMarker();
    double extraHeightForRemark() const;
    double remarkScrollOffset() const;
    void notice(const std::string& message);
    // After Done saved a stored record: the page that opened the editor may follow.
    void announceSave();
    void close();
    std::shared_ptr<qk::Toolbar> makeToolbar(double y, std::function<void()> cancel, std::function<void()> done);
    // A date chooser's bar and its wheels stand in front of the form while they show.
    void standsInFront(qk::Toolbar& bar, const std::shared_ptr<qk::View>& wheels, std::function<void()> cancel,
        std::function<void()> done);
    bool datePickerShown() const;
    void closePickers();
    double lunarPickerRoom() const;
    // The new photo of this visit when it is not the stored one.
    std::string unsavedPhoto() const;

    // What the form asks before its typed text would go.
    std::string leaveQuestion() const;

    PageFrame m_frame;
    // The name, phone and remark as the form was opened or filled with a stored record.
    Draft m_draft;
    DraftQuestion m_leaveQuestion;
    std::optional<BmemoRow> m_bmemoArray;
    long m_lItemKey = 0;
    long m_lDisItemKey = 0;
    int m_shengri = 0;
    MemoType m_nImportant = MemoType::Birthday;
    MemoCycle m_gongLiOrNongLi = MemoCycle::Yearly;
    int m_shengRiJiNianRiFlag = 0;
    qk::Date m_startTmpDate;
    qk::Date m_TiXingTmpDate;
    qk::Date m_endTmpDate;
    bool m_hasStart = false;
    std::string m_getBackContent;
    std::string m_imageTitle;
    // The photo the stored row names; a replaced one goes at the save.
    std::string m_storedImageTitle;
    std::shared_ptr<qk::AlertView> m_alert;
    double m_keyBoardHeight = 0;
    bool m_keyBoardShow = false;
    bool m_textViewIsEdit = false;
    std::weak_ptr<qk::ViewController> m_opener;
    std::shared_ptr<RecordCardViewController> m_card;
    std::vector<std::shared_ptr<qk::ViewController>> m_covering;
    // Each row of the form with where it sits on the birthday form.
    struct Placed {
        std::shared_ptr<qk::View> view;
        double y = 0;
    };
    std::vector<Placed> m_photoRow;
    std::vector<Placed> m_phoneRow;
    std::vector<Placed> m_belowPhoto; // the name row
    std::vector<Placed> m_belowPhone; // date, reminder and remark rows
};
