#pragma once

#include "pages/PageFrame.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/ViewController.h"

#include <array>
#include <memory>
#include <string>

namespace qk {
class Button;
class Label;
class ScrollView;
class TextView;
class View;
} // namespace qk

// The car-plate restriction rules of one city. Opened by the information page's restriction card
// ("historyV": the rules last downloaded and the weekday tail numbers) or by the restriction
// settings' policy list (the city's description at once, then the rules downloaded now).
class QKSetXXXXViewController : public qk::ViewController {
public:
    QKSetXXXXViewController();
    ~QKSetXXXXViewController() override;

    // The city by its index in myxxAry.
    void setFlag(unsigned flag) { m_flag = flag; }
    void setCity(std::string city) { m_city = std::move(city); }
    // Monday to Friday's tail numbers joined by "、"; only with "historyV".
    void setWeihao(std::string weihao) { m_weihao = std::move(weihao); }
    unsigned flag() const { return m_flag; }
    const std::string& city() const { return m_city; }
    const std::string& weihao() const { return m_weihao; }

    // The downloader's answer: the city's rules, and the scroll area grown to them.
    void sendHtmlXianXingValue(const qk::Plist& rules);
    // The city's rules as the description, the scroll area left as it is.
    void setHtmlXianXingValue(const qk::Plist& rules);
    void back();
    int getTextViewContentSizeHeight(const qk::TextView& textView) const;
    std::string getCurrentData() const;
    qk::ViewController* viewControllerForPresentingModalView() { return this; }

    // The city key of a flag; empty past the list.
    std::string cityKey() const;
    // Says that no rules are known for the city, in place of the rules and the tail numbers.
    void showNoRules();
    // "时间：…\n\n范围：…\n\n" … for the members that have a text, labelled in the script `jtType`.
    static std::string rulesText(const qk::Plist& rules, int jtType);
    // "周一   限行尾号…" to "周五   限行尾号…": the rotation split into exactly five parts.
    static std::string weekdayLines(const std::string& weihao);
    // The first four characters of a title text; a shorter one whole.
    static std::string shortTitle(const std::string& title);
    // The page's own title, naming the city of `flag` ("北京限行政策"), so that the rules shown
    // are never taken for another city's.
    static std::string cityTitle(unsigned flag);
    // "%d年%d月%d日 周x", Sunday first.
    static std::string dateText(qk::CFGregorianDate date);

    static constexpr const char* kFromInformation = "historyV";

    qk::Plist myxxDic;
    const std::array<std::string, 6> myxxAry { "beijing", "chengdu", "hangzhou", "tianjin", "shanghai", "suzhou" };

    std::shared_ptr<qk::ScrollView> textScrollView;
    std::shared_ptr<qk::Label> titleName;
    std::shared_ptr<qk::TextView> desText;
    std::shared_ptr<qk::View> numLine;
    std::shared_ptr<qk::View> numBlue;
    std::shared_ptr<qk::Label> numLabel;
    std::shared_ptr<qk::Label> numText;
    std::shared_ptr<qk::Label> dateLabel;
    std::shared_ptr<qk::View> statusBarLabel;
    std::shared_ptr<qk::Button> buttonImage;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void setViewFrame();
    void showHistoryMode();
    void showDownloadMode();
    void setTailNumbersHidden(bool hidden);
    // desText at (14, top), with the height of its text.
    void placeDescription(double top);
    // The city's entry of the description list: item 0 its title, item 1 its description.
    std::string describedCity(std::size_t item) const;

    unsigned m_flag = 0;
    std::string m_city;
    std::string m_weihao;
    PageFrame m_frame;
    // The download under way in the download mode; letting it go silences a late answer.
    std::shared_ptr<void> getXianXingObj;
};
