#include "weather/QKSetXXXViewController.h"

#include "engine/QKGlobalSettings.h"
#include "pages/CarLimitCardRefresh.h"
#include "pages/PageRegistry.h"
#include "pages/arguments/QKSetXXXXViewControllerArguments.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"

namespace {
constexpr const char* kCell = "idfer";
constexpr int kFromInformation = 10;
} // namespace

QKSetXXXViewController::~QKSetXXXViewController()
{
    if (cityTable) {
        cityTable->setDataSource(nullptr);
        cityTable->setDelegate(nullptr);
    }
}

std::vector<std::string> QKSetXXXViewController::rowsFor(unsigned flag, int informationFlag)
{
    if (flag != 0)
        return { "北京", "成都", "杭州", "天津", "上海", "苏州" };
    if (informationFlag == kFromInformation)
        return { "北京", "成都", "杭州", "天津" };
    return { "无", "北京", "成都", "杭州", "天津" };
}

unsigned QKSetXXXViewController::settingForSection(int section, int informationFlag)
{
    return unsigned(section + (informationFlag == kFromInformation ? 1 : 0));
}

int QKSetXXXViewController::sectionForSetting(unsigned setting, int informationFlag)
{
    return int(setting) - (informationFlag == kFromInformation ? 1 : 0);
}

void QKSetXXXViewController::loadView()
{
    m_frame
        = PageFrame::build({ .viewName = "QKSetXXXView",
                               .back = PageFrame::BarButton { "back", "返回", { 5, 22, 50, 30 }, [this] { back(); } },
                               .swipeBack = true },
            qk::Owner(weak_from_this()));
    xxname = m_frame.titleLabel;
    backgroundImageVIew = m_frame.imageView;
    imagesxTop = m_frame.imagesxTop;
    imagesxMiddle = m_frame.imagesxMiddle;
    cityTable = std::make_shared<qk::TableView>(m_frame.content());
    cityTable->setName("cityTable");
    cityTable->setBackgroundColor(qk::Color::clear());
    cityTable->setDataSource(this);
    cityTable->setDelegate(this);
    m_frame.view->addSubview(cityTable);
    zxText = std::make_shared<qk::TextView>(qk::Rect { 0, 0, 0, 0 });
    zxText->setName("zxText");
    zxText->setHidden(true);
    m_frame.view->addSubview(zxText);
    setView(m_frame.view);
}

void QKSetXXXViewController::viewDidLoad()
{
    m_cityArray = rowsFor(m_flag, infomationFlag);
    xxname->setText(m_flag == 0 ? "车辆限行" : "限行政策");
    m_selected = unsigned(QKGlobal::GetQKSettingsValue("QKSETTINGS_XX").integer());
    cityTable->reloadData();
}

int QKSetXXXViewController::numberOfSectionsInTableView(qk::TableView&)
{
    return int(m_cityArray.size());
}

int QKSetXXXViewController::numberOfRowsInSection(qk::TableView&, int)
{
    return 1;
}

std::shared_ptr<qk::TableViewCell> QKSetXXXViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier(kCell);
    if (!cell)
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, kCell);
    int section = indexPath.section;
    cell->textLabel()->setText(section < int(m_cityArray.size()) ? m_cityArray[section] : std::string());
    cell->setName("city." + std::to_string(section));
    if (m_flag == 0) {
        bool ticked = section == sectionForSetting(m_selected, infomationFlag);
        cell->setAccessoryType(ticked ? qk::TableViewCellAccessory::Checkmark : qk::TableViewCellAccessory::None);
    } else {
        cell->setAccessoryType(qk::TableViewCellAccessory::None);
        cell->setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    }
    return cell;
}

void QKSetXXXViewController::didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath)
{
    if (m_flag == 0) {
        m_selected = settingForSection(indexPath.section, infomationFlag);
        table.reloadData();
        QKGlobal::SetQKSettingsValue("QKSETTINGS_XX", std::to_string(m_selected));
        QKGlobal::SaveGlobalDictQKSettings();
        return;
    }
    QKSetXXXXViewControllerArguments arguments;
    arguments.flag = indexPath.section;
    auto page = PageRegistry::make("QKSetXXXXViewController", *this, arguments);
    if (page && navigationController())
        navigationController()->pushViewController(page, qk::Animated::Yes);
}

void QKSetXXXViewController::back()
{
    if (infomationFlag == kFromInformation) {
        if (auto page = m_qkhistoryViewController.lock()) {
            if (auto* refresh = dynamic_cast<CarLimitCardRefresh*>(page.get()))
                refresh->updateTabTableViewAfterSetCity();
        }
    }
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}
