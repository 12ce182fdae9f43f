#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace qk {
class Button;
class ImageView;
class Label;
class View;
} // namespace qk

// The air quality of the current weather city: the readings the weather page hands over, the
// band of the AQI with a pointer on a colour scale, and an advice. It slides in over the weather
// page and slides itself out.
class AQIViewController : public qk::ViewController {
public:
    void setStrTime(std::string text) { m_strTime = std::move(text); }
    void setStrAqi(std::string text) { m_strAqi = std::move(text); }
    void setStrPm25(std::string text) { m_strPm25 = std::move(text); }
    void setStrPm10(std::string text) { m_strPm10 = std::move(text); }
    void setStrSo2(std::string text) { m_strSo2 = std::move(text); }
    void setStrNo2(std::string text) { m_strNo2 = std::move(text); }
    void setStrO3(std::string text) { m_strO3 = std::move(text); }
    void setStrCo(std::string text) { m_strCo = std::move(text); }
    void setStrTitle(std::string text) { m_strTitle = std::move(text); }

    // The band word, the advice (simplified or traditional) and the pointer, from labelaqi.
    void airquality();
    void airqualityFT();
    void setViewFrame();
    void pressBack();

    // Outlets.
    std::shared_ptr<qk::Label> labelTime, labelaqi, labelpm25, labelpm10, labelso2, labelno2, labelo3, labelco;
    std::shared_ptr<qk::Label> labelTitle, labelyou, labelzhinan;
    std::shared_ptr<qk::ImageView> imagezhishi, imagebeijing, imageheise, imageZhiLiangMan;
    std::shared_ptr<qk::ImageView> imageviewtaitou, imageviewchuanyizhinann, kongQiZhiLiangImageView;
    std::shared_ptr<qk::Label> fabuLabel, youLabel, liangLabel, weiLabel, zhongLabel, zhongWuRanLabel, zhiLiangLable;
    std::shared_ptr<qk::Label> aqiTextLabel, pm25TextLabel, pm1oTextLabel, so2TextLabel, no2TextLabel, o3TextLabel,
        coTextLabel;
    std::shared_ptr<qk::Button> btnBack;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showBand(bool traditional);

    std::string m_strTime, m_strAqi, m_strPm25, m_strPm10, m_strSo2, m_strNo2, m_strO3, m_strCo, m_strTitle;
};
