#pragma once

#include "pages/PageFrame.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/PropertyList.h"
#include "platform/graphics/Text.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ImageTextScrollView;
namespace qk {
class Button;
class ImageView;
class Label;
class RequestQueue;
} // namespace qk

// The description of one festival, solar term, history entry or joke: name, English name and
// observing regions, the picture-and-text scroller with the start-date line and the text, and
// buttons for greetings, sharing and the festival index. A joke or history page turns to the day
// before or after when its text is pulled past either end.
class QKFestivalDescViewController : public qk::ViewController, public qk::ScrollViewDelegate {
public:
    QKFestivalDescViewController() = default;
    ~QKFestivalDescViewController() override;

    void setStrKey(std::string key) { m_strKey = std::move(key); }
    const std::string& strKey() const { return m_strKey; }
    void setDataAry(qk::Plist record) { m_dataAry = std::move(record); }
    const qk::Plist& dataAry() const { return m_dataAry; }
    void setKeysArray(std::vector<std::string> keys) { m_keysArray = std::move(keys); }
    void setKeyIndex(int index) { m_keyIndex = index; }
    int keyIndex() const { return m_keyIndex; }
    void setFanhui(int fanhui) { m_fanhui = fanhui; }
    void setBISShowDarkInfo(bool shows) { m_bISShowDarkInfo = shows; }
    void setXiaohua(int xiaohua) { m_xiaohua = xiaohua; }
    void setNextPageFlag(int flag) { m_nextPageFlag = flag; }
    void setFestivalDate(qk::Date date) { m_festivalDate = date; }
    qk::Date festivalDate() const { return m_festivalDate; }
    void setQkhistoryview(std::weak_ptr<qk::ViewController> page) { m_qkhistoryview = std::move(page); }

    const std::vector<std::string>& itTexts() const { return m_itTexts; }
    const std::string& festivalName() const { return m_festivalName; }
    int selectFestival() const { return m_selectFestival; }
    const std::shared_ptr<ImageTextScrollView>& itScroView() const { return m_itScroView; }

    void PressReturn();
    void PressButtonInfo();
    void SmsBlessingV();
    void testSNSActionSheet();
    void PressButtonPre() { ScrollTextViewPage(true); }
    void PressButtonNext() { ScrollTextViewPage(false); }
    void PressTextView() { }

    // Joke days: 1 the day before, 2 the day after. History days the same.
    void getxiaohua(int direction);
    void lishi(int direction);

    void scrollViewDidScroll(qk::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(qk::ScrollView& scrollView, bool willDecelerate) override;

    std::shared_ptr<qk::Label> lblJRName;
    std::shared_ptr<qk::Label> lblEnglishName;
    std::shared_ptr<qk::Label> lblShowGl;
    std::shared_ptr<qk::Button> btnBack;
    std::shared_ptr<qk::Button> btnInfo;
    std::shared_ptr<qk::Button> btnPre;
    std::shared_ptr<qk::Button> btnNext;
    std::shared_ptr<qk::Button> shareBtn;
    std::shared_ptr<qk::Button> smsButton;
    std::shared_ptr<qk::ImageView> smsImage;
    std::shared_ptr<qk::ScrollView> textScrollView;
    std::shared_ptr<qk::ImageView> imageViewbeijing;
    std::shared_ptr<qk::ImageView> viewImageView;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void buildContent();
    // Sizes the card and the scroller's content to the picture scroller, with `room` below it.
    void placeCard(double room);
    void LoadData();
    void getHistroy();
    void ShowSMSButton(const std::string& name);
    void ScrollTextViewPage(bool previous);
    void clearContent();
    void showDay(qk::Date day, qk::Plist record);
    std::string startDate() const;
    // A text of the record as the page shows it: a joke's in the jokes' words.
    qk::Text inItsWords(const std::string& text) const;

    PageFrame m_frame;
    double m_cardRoom = 0;
    std::string m_strKey;
    qk::Plist m_dataAry;
    std::vector<std::string> m_keysArray;
    int m_keyIndex = 0;
    int m_fanhui = 0;
    bool m_bISShowDarkInfo = false;
    int m_xiaohua = 0;
    int m_nextPageFlag = 0;
    qk::Date m_festivalDate;
    std::weak_ptr<qk::ViewController> m_qkhistoryview;
    int m_selectFestival = 0;
    std::string m_festivalName;
    std::vector<std::string> m_itTexts;
    std::vector<std::string> m_jieqiArray;
    bool m_festavalBool = false;
    // The joke of the day before or after, while it is fetched.
    std::shared_ptr<qk::RequestQueue> m_jokeQueue;
    std::shared_ptr<ImageTextScrollView> m_itScroView;
    std::vector<std::shared_ptr<qk::ViewController>> m_covering;
};
