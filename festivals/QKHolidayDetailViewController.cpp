/*
 * Lays out one holiday entry as captioned rows and opens the description or the festival index
 * over them. The entry, its keys and the region must be set before the view loads, because
 * viewDidLoad fills the labels once. loadView collects the views of the make-up row and those
 * beneath it, so that viewDidLoad can hide the former and lift the latter when the holiday has no
 * make-up days. The entry's fifth string is not displayed: it is the prefix that leads to the
 * description.
 */
#include "festivals/QKHolidayDetailViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "festivals/FestivalListing.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/ViewKit.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {
// Distance from one row to the next, and also how far the views below move up when the make-up row
// is hidden.
constexpr double kRowHeight = 60;
// Description keys this short name a festival group, not a festival.
constexpr std::size_t kShortestDescriptionKey = 8;
} // namespace

// The index must not be negative, since the cast would make it huge. viewDidLoad checks that five
// strings are there before it reads them.
std::string QKHolidayDetailViewController::entryText(int index) const
{
    return m_dataAry.at(std::size_t(index)).string();
}

// Takes the search prefix from the fifth string, so it needs a full entry.
std::string QKHolidayDetailViewController::descriptionKey() const
{
    std::string prefix = entryText(4);
    return FestivalListing::descriptionKeyFor(QKGlobal::GetJieRiDescaption(), prefix, kShortestDescriptionKey)
        .value_or(prefix);
}

void QKHolidayDetailViewController::loadView()
{
    auto owner = qk::Owner(weak_from_this());
    m_frame = PageFrame::build({ .viewName = "QKHolidayDetailView" }, owner);
    auto& root = *m_frame.view;
    double width = root.bounds().width();
    m_frame.addBackBarButton("PressReturn", "返回", { 5, 22, 50, 30 }, [this] { PressReturn(); });
    qk::Rect content = m_frame.content();

    double y = content.y() + 10;
    // The labels keep the platform's plain look.
    const qk::Font plain = qk::Font::systemFont(17);
    // Adds one row at y and moves y down, so the order of calls is the order on screen. The label
    // for the value is handed back through the reference, and the returned views allow the whole
    // row to be hidden. With content starting at 64, the name is at 74, the rows at 114, 174, 234
    // and 294, and the buttons at 354.
    auto row = [&](const std::string& name, const std::string& captionKey, std::shared_ptr<qk::Label>& value) {
        auto caption = ViewKit::label(root, name + ".caption", { 10, y, 80, 30 }, plain, qk::Color::black());
        caption->setText(QKGlobal::GetCaptionByKey(captionKey));
        value = ViewKit::label(root, name, { 95, y, width - 105, 30 }, plain, qk::Color::black());
        auto separator = root.add<qk::View>(qk::Rect { 10, y + kRowHeight - 10, width - 20, 1 });
        separator->setBackgroundColor(qk::Color::gray());
        y += kRowHeight;
        return std::vector<std::shared_ptr<qk::View>> { caption, value, separator };
    };
    lblName = ViewKit::label(root, "lblName", { 10, y, width - 20, 30 }, plain, qk::Color::black());
    y += 40;
    row("lblRegion", "QKGJ_QY", lblRegion);
    row("lblPeriod", "QKAPP_JiaQi", lblPeriod);
    row("lblDays", "QKAPP_TianShu", lblDays);
    // The views of this row alone are kept, as the other rows are never hidden.
    m_makeUpRow = row("lblMakeUp", "QKAPP_TiaoXiu", lblMakeUp);

    auto descriptionCaption = ViewKit::label(root, "lblDescription", { 10, y, 120, 30 }, plain, qk::Color::black());
    descriptionCaption->setText(QKGlobal::GetCaptionByKey("QKAPP_JRSMing"));
    btnDescription
        = ViewKit::button(root, "PressDescription", { width - 130, y, 60, 30 }, owner, [this] { PressDescription(); });
    btnDescription->setTitle(QKGlobal::GetCaptionByKey("QKAPP_JRSMing"));
    btnInfo = ViewKit::button(root, "PressButtonInfo", { width - 65, y, 55, 30 }, owner, [this] { PressButtonInfo(); });
    btnInfo->setTitle("索引");
    // A view added below the make-up row must be listed here too, or it stays behind when the
    // others move up.
    m_belowMakeUp = { descriptionCaption, btnDescription, btnInfo };
    setView(m_frame.view);
}

void QKHolidayDetailViewController::viewDidLoad()
{
    m_frame.titleLabel->setText(QKGlobal::GetCaptionByKey("QKHoli_CAPTION_TITLE"));
    // The region comes from the opener and not from the entry, so it appears even when the entry
    // is too short.
    lblRegion->setText(QKGlobal::GetCaptionByKey(m_strQYGJ));
    // Entries shorter than the list's five strings are not holidays; their texts stay empty.
    if (m_dataAry.size() < 5)
        return;
    lblName->setText(entryText(0));
    lblPeriod->setText(entryText(1));
    lblDays->setText(entryText(2));
    lblMakeUp->setText(entryText(3));
    // With make-up days to show, the layout from loadView already fits.
    if (!entryText(3).empty())
        return;
    for (const auto& view : m_makeUpRow)
        view->setHidden(true);
    // Hiding the row leaves its gap, so what lies beneath moves up by the one row height that y
    // had advanced: from 354 to 294 in the example above.
    for (const auto& view : m_belowMakeUp) {
        auto frame = view->frame();
        view->setFrame({ frame.x(), frame.y() - kRowHeight, frame.width(), frame.height() });
    }
}

void QKHolidayDetailViewController::PressDescription()
{
    QKFestivalDescViewControllerArguments arguments;
    // The key is worked out once and used for both the argument and the lookup, so the two cannot
    // differ.
    arguments.strKey = descriptionKey();
    arguments.dataAry = QKGlobal::GetJieRiDescaption().get(arguments.strKey);
    arguments.keysArray = m_keysArray;
    arguments.keyIndex = m_keyIndex;
    auto page = PageRegistry::make("QKFestivalDescViewController", *this, arguments);
    if (!page)
        return;
    // Only the view goes to slideIn, so this list is what keeps the new page's controller alive.
    m_covering.push_back(page);
    Presentations::slideIn(*view(), page->view(), view()->bounds().width(), 0, QKGlobal::GetAnimationTime());
}

void QKHolidayDetailViewController::PressButtonInfo()
{
    auto page = PageRegistry::make("QKFestivalSearchViewController", *this);
    if (!page)
        return;
    m_covering.push_back(page);
    // The offset has the opposite sign to the one used for the description.
    Presentations::slideIn(*view(), page->view(), -view()->bounds().width(), 0, QKGlobal::GetAnimationTime());
}

void QKHolidayDetailViewController::PressReturn()
{
    // The strong reference keeps the page alive until the callback has removed its view.
    auto self = shared_from_this();
    PageFrame::revealOut(*view(), [self] { self->view()->removeFromSuperview(); });
}
