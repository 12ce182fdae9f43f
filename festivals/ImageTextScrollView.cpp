#include "festivals/ImageTextScrollView.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalSettings.h"
#include "festivals/FestivalDescription.h"
#include "pages/ViewKit.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/TextLayout.h"
#include "platform/net/ImageCache.h"
#include "platform/net/NetworkProbe.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"

namespace {

constexpr const char* kNoPicture = "无图";
constexpr const char* kNoPictureNoRoom = "草";

double screenWidth()
{
    return qk::Screen::main().bounds().width();
}

// Room kept for a picture that is still on its way.
double reservedPictureHeight()
{
    if (QKGlobal::isIPhone6Plus())
        return 183;
    if (QKGlobal::isIPhone6())
        return 169;
    return 143;
}

qk::Image shippedPicture(const std::string& pictureName)
{
    auto resource = FestivalDescription::localPictureResource(pictureName, FestivalDescription::pictureLocal());
    if (!resource)
        return {};
    for (const auto& name : { *resource + "@2x", *resource }) {
        std::string path = qk::Sandbox::pathForResource(name, "jpg");
        if (!path.empty())
            return qk::Image::fromFile(path);
    }
    return {};
}

double heightAtWidth(const qk::Image& image, double width)
{
    if (!image || image.size().width <= 0)
        return 0;
    return width * image.size().height / image.size().width;
}

} // namespace

ImageTextScrollView::ImageTextScrollView(const qk::Rect& frame)
    : qk::ScrollView(frame)
{
}

std::shared_ptr<ImageTextScrollView> ImageTextScrollView::initWithFrame(const qk::Rect& frame)
{
    return std::make_shared<ImageTextScrollView>(frame);
}

std::shared_ptr<ImageTextScrollView> ImageTextScrollView::initWithFrame(const qk::Rect& frame,
    const std::string& pictureName, const std::string& title, const qk::Text& heading, const qk::Text& body,
    const std::string& startDate)
{
    auto view = std::make_shared<ImageTextScrollView>(frame);
    view->build(pictureName, title, heading, body, startDate);
    return view;
}

double ImageTextScrollView::heightForString(const std::string& text, double fontSize, double width)
{
    if (text.empty())
        return 0;
    return qk::TextLayout::measure(text, qk::Font::systemFont(fontSize), width, qk::LineBreak::WordWrap).height;
}

std::string ImageTextScrollView::pictureURL(const std::string& pictureName)
{
    return qk::ServiceURLs::url(qk::Service::Content, "/images/" + pictureName);
}

double ImageTextScrollView::placePicture(const std::string& pictureName)
{
    double width = bounds().width();
    double pictureWidth = screenWidth() - 20;
    qk::Image shipped = shippedPicture(pictureName);
    double height = heightAtWidth(shipped, pictureWidth);
    m_titleImageView = ViewKit::picture(*this, "titleImageView", { 0, 0, pictureWidth, height });
    m_titleImageView->setContentMode(qk::ContentMode::AspectFit);
    m_titleImageView->setCenter({ width / 2, height / 2 - 2 });
    if (pictureName == kNoPicture) {
        m_titleImageView->setImage(shipped);
        return height - 2;
    }

    bool fetches = QKGlobal::GetHQTPType() == 0;
    if (!fetches || shipped) {
        m_titleImageView->setImage(shipped);
    } else if (pictureName != kNoPictureNoRoom) {
        std::string url = pictureURL(pictureName);
        auto& cache = qk::ImageCache::shared();
        if (auto cached = cache.cachedImage(url); cached && cached->bytes) {
            m_titleImageView->setImage(qk::Image::fromData(*cached->bytes));
        } else {
            std::weak_ptr<qk::ImageView> target = m_titleImageView;
            std::weak_ptr<qk::View> block = weak_from_this();
            cache.load(url, qk::Owner(target), [target, block](const qk::ImageCache::Result& result) {
                auto shown = target.lock();
                if (!shown)
                    return;
                qk::Image picture
                    = result.image && result.image->bytes ? qk::Image::fromData(*result.image->bytes) : qk::Image();
                if (picture)
                    shown->setImage(picture);
                else if (auto self = std::static_pointer_cast<ImageTextScrollView>(block.lock()))
                    self->dropPictureRoom();
            });
        }
    }
    height = heightAtWidth(m_titleImageView->image(), pictureWidth);
    if (qk::NetworkProbe::dataNetworkTypeFromStatusBar() != 0 && height <= 0 && !m_pictureMissing) {
        height = reservedPictureHeight();
        if (pictureName != kNoPictureNoRoom)
            m_pictureRoom = height;
    }
    m_titleImageView->setFrame({ 0, 0, pictureWidth, height });
    m_titleImageView->setCenter({ width / 2, height / 2 - 2 });
    if (height < 1)
        return -2;
    if (pictureName == kNoPictureNoRoom) {
        m_titleImageView->setFrame({});
        return 4;
    }
    return height - 2;
}

void ImageTextScrollView::build(const std::string& pictureName, const std::string& title, const qk::Text& heading,
    const qk::Text& body, const std::string& startDate)
{
    setBackgroundColor(qk::Color::white());
    setDelegate(this);
    double screen = screenWidth();
    bool largest = QKGlobal::isIPhone6Plus();
    double offset = 0;

    if (!pictureName.empty() && !m_titleImageView)
        offset = placePicture(pictureName);

    if (qk::utf8::length(title) > 1) {
        titleNameLable = ViewKit::label(
            *this, "titleNameLable", { 20, offset, screen, 30 }, qk::Font::systemFont(17), qk::Color::black());
        titleNameLable->setText(title);
        offset += 30;
    } else {
        offset += 10;
    }

    if (!heading.empty()) {
        EnglishiNameLabe = ViewKit::label(*this, "EnglishiNameLabe", { 10, offset, screen, 30 },
            qk::Font::named("Helvetica-Bold", largest ? 19 : 18), qk::Color::rgb255(60, 59, 59));
        EnglishiNameLabe->setText(heading);
        offset += 30;

        topBarImage = ViewKit::picture(*this, "", { 11, offset + 5, screen - 28, 1 });
        topBarImage->setBackgroundColor(qk::Color::rgb255(207, 205, 205));
        if (!startDate.empty()) {
            auto dateLabel = [&](const qk::Rect& frame, const std::string& name, const std::string& text) {
                auto label
                    = ViewKit::label(*this, name, frame, qk::Font::systemFont(13), qk::Color::rgb255(127, 124, 124));
                label->setText(text);
                return label;
            };
            startHistoryLabel = dateLabel(
                { 10, offset + 3, 170, 30 }, "startHistoryLabel", FestivalDescription::startHistoryText(startDate));
            std::string years
                = FestivalDescription::yearsText(startDate, qk::components(qk::Date(qk::now())).civilDate());
            if (!years.empty()) {
                juJinYearsLabel = dateLabel({ screen - 117, offset + 3, 100, 30 }, "juJinYearsLabel", years);
                juJinYearsLabel->setTextAlignment(qk::TextAlignment::Right);
            }
            offset += 42;
        } else {
            offset += 22;
        }
    } else {
        offset += 10;
    }

    if (!body.empty() && !m_contestTextView) {
        double bodyHeight = heightForString(body.string(), largest ? 18 : 17, screen - 40);
        double gap = (pictureName == kNoPictureNoRoom || QKGlobal::GetHQTPType() == 1) ? 15 : 5;
        m_contestTextView
            = std::make_shared<qk::TextView>(qk::Rect { 10, offset + 5 - gap, screen - 30, bodyHeight + 40 });
        m_contestTextView->setName("contestTextView");
        m_contestTextView->setFont(qk::Font::systemFont(largest ? 17 : 16));
        m_contestTextView->setTextColor(qk::Color::black());
        m_contestTextView->setBackgroundColor(qk::Color::clear());
        m_contestTextView->setScrollEnabled(false);
        m_contestTextView->setEditable(false);
        m_contestTextView->setText(body);
        addSubview(m_contestTextView);
        offset += 5 + bodyHeight + 40;
    }
    setContentSize({ bounds().width(), offset });
}

void ImageTextScrollView::setHeightChanged(std::function<void(double)> changed)
{
    m_heightChanged = std::move(changed);
}

void ImageTextScrollView::dropPictureRoom()
{
    // No picture came for the room kept for it: what stands below moves up into it, rather than
    // leave a blank above the heading.
    m_pictureMissing = true;
    double room = m_pictureRoom;
    if (room <= 0)
        return;
    m_pictureRoom = 0;
    m_titleImageView->setFrame({});
    for (const auto& child : subviews())
        if (child != m_titleImageView)
            child->setFrame(child->frame().offsetBy(0, -room));
    setContentSize({ contentSize().width, std::max(0.0, contentSize().height - room) });
    qk::Rect box = frame();
    setFrame({ box.x(), box.y(), box.width(), std::max(0.0, box.height() - room) });
    if (m_heightChanged)
        m_heightChanged(-room);
}

bool ImageTextScrollView::savePicturefromimage(const qk::Image& image, const std::string& path, const std::string& name)
{
    std::string target = path.empty() ? qk::files::join(qk::Sandbox::bundle(), name) : path;
    if (!image || !image.writePNG(target)) {
        qk::NSLog("picture not saved: " + target);
        return false;
    }
    addObjectbykey(name, target);
    return true;
}

void ImageTextScrollView::addObjectbykey(const std::string& key, const std::string& value)
{
    if (m_filePath.empty())
        return;
    auto text = qk::files::read(m_filePath);
    auto dictionary = text ? transformDatatodic(*text) : std::nullopt;
    qk::Json stored = dictionary.value_or(qk::Json::object());
    stored[key] = value;
    if (!qk::files::writeAtomically(m_filePath, stored.dump()))
        qk::NSLog("picture list not written: " + m_filePath);
}

std::optional<qk::Json> ImageTextScrollView::transformDatatodic(std::string_view data)
{
    auto json = qk::parseJson(data, "picture list");
    if (!json || !json->is_object())
        return std::nullopt;
    return json;
}
