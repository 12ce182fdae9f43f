/*
 * Runs a four-character code pad as a state machine on nPageType. An unseen text view takes the
 * keys, shouldChangeTextInRange caps its length, textViewDidChange shows the length as dots, and
 * the fourth character passes the entry to fourthCharacter. That ends in succeed or unlock, or
 * picks the next mode and has UpdateViewControls turn to an emptied pad. strPwd1 carries a first
 * entry over to its confirmation, while old code and unlock entries are compared with strOldPwd.
 * The starting mode has to be set before the view loads, since viewDidLoad picks the hint from it.
 */
#include "settings/QKPasswordSetUpViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "pages/PasscodeSettingsPage.h"
#include "pages/Presentations.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "settings/SettingsPageSkeleton.h"

namespace {

constexpr double kTurn = 0.5;
constexpr double kBox = 50;
constexpr double kBoxGap = 16;
constexpr double kPadHeight = 150;
constexpr const char* kDot = "●";

} // namespace

QKPasswordSetUpViewController::~QKPasswordSetUpViewController()
{
    if (textViewMain)
        textViewMain->setDelegate(nullptr);
}

void QKPasswordSetUpViewController::loadView()
{
    m_frame = buildSettingsPageSkeleton("QKPasswordSetUpView", qk::Owner(weak_from_this()));
    auto& root = *m_frame.view;
    double w = root.bounds().width(), h = root.bounds().height();
    imageView = m_frame.imageView;
    imagesxTop = m_frame.imagesxTop;
    imagesxMiddle = m_frame.imagesxMiddle;
    labelTitleHint = m_frame.titleLabel;
    labelTitleHint->setName("labelTitleHint");
    imageViewbeijing = addHiddenBackdrop(m_frame);

    // Cancel lives inside this 60-point strip at the right edge, so hiding the strip in
    // SetHintText takes the button away with it.
    toolbarTop = std::make_shared<qk::View>(qk::Rect { w - 60, 0, 60, PageFrame::kBarHeight });
    toolbarTop->setName("toolbarTop");
    root.addSubview(toolbarTop);
    bbitemCancel = std::make_shared<qk::Button>(qk::Rect { 5, 22, 50, 30 });
    bbitemCancel->setName("bbitemCancel");
    bbitemCancel->setTitle(QKGlobal::GetCaptionByKey("QKApp_Cancel"), qk::Normal);
    bbitemCancel->setTitleColor(qk::Color::white(), qk::Normal);
    bbitemCancel->addTarget(
        qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()), [this](qk::Control&) { PressCanel(); });
    toolbarTop->addSubview(bbitemCancel);
    m_fanhui = m_frame.addBackBarButton("fanhui", "返回", { 5, 22, 50, 30 }, [this] { PressCanel(); });

    scrollViewBottom = std::make_shared<qk::View>(qk::Rect { 0, PageFrame::kBarHeight, w, h - PageFrame::kBarHeight });
    scrollViewBottom->setName("scrollViewBottom");
    scrollViewBottom->setClipsToBounds(true);
    root.addSubview(scrollViewBottom);
    scrollViewParent = std::make_shared<qk::View>(qk::Rect { 0, 0, w, kPadHeight });
    scrollViewParent->setName("scrollViewParent");
    scrollViewBottom->addSubview(scrollViewParent);

    labelHint = std::make_shared<qk::Label>(qk::Rect { 10, 20, w - 20, 30 });
    labelHint->setName("labelHint");
    labelHint->setTextAlignment(qk::TextAlignment::Center);
    labelHint->setFont(qk::Font::systemFont(17));
    scrollViewParent->addSubview(labelHint);
    // Four boxes and three gaps take 4 * 50 + 3 * 16 = 248 points. On a 320-point width that
    // leaves 36 on each side, and the boxes start at 36, 102, 168 and 234.
    double left = (w - 4 * kBox - 3 * kBoxGap) / 2;
    std::shared_ptr<qk::Label>* boxes[] = { &textViewPwdNum1, &textViewPwdNum2, &textViewPwdNum3, &textViewPwdNum4 };
    for (int i = 0; i < 4; ++i) {
        auto made = std::make_shared<qk::Label>(qk::Rect { left + i * (kBox + kBoxGap), 70, kBox, kBox });
        made->setName("textViewPwdNum" + std::to_string(i + 1));
        made->setTextAlignment(qk::TextAlignment::Center);
        made->setFont(qk::Font::systemFont(24));
        made->setBorderWidth(1);
        made->setBorderColor(qk::Color::gray());
        made->setCornerRadius(6);
        scrollViewParent->addSubview(made);
        *boxes[i] = made;
    }
    // The field that holds the keyboard sits under the boxes, unseen (its caret too); only the boxes
    // show what was typed.
    textViewMain = std::make_shared<qk::TextView>(qk::Rect { left, 70, 4 * kBox + 3 * kBoxGap, kBox });
    textViewMain->setAlpha(0);
    textViewMain->setName("textViewMain");
    textViewMain->setKeyboardType(qk::KeyboardType::NumberPad);
    textViewMain->setSecureTextEntry(true);
    textViewMain->setTextColor(qk::Color::clear());
    textViewMain->setBackgroundColor(qk::Color::clear());
    textViewMain->setDelegate(this);
    scrollViewParent->insertSubview(textViewMain, 0);
    setView(m_frame.view);
}

void QKPasswordSetUpViewController::viewDidLoad()
{
    m_fanhui->setHidden(m_fanhuiHidden);
    SetHintText(nPageType);
    for (int number = 1; number <= 4; ++number)
        box(number)->setBackgroundColor(qk::Color::clear());
    auto swipe
        = std::make_shared<qk::SwipeGestureRecognizer>(qk::Owner(weak_from_this()), [this](qk::GestureRecognizer&) {
              // Closing by swipe would let the user past the lock without the code.
              if (nPageType != Unlock)
                  PressCanel();
          });
    swipe->setDirection(qk::SwipeGestureRecognizer::Right);
    scrollViewParent->addGestureRecognizer(swipe);
    textViewMain->becomeFirstResponder();
}

void QKPasswordSetUpViewController::setFanhuiHidden(bool hidden)
{
    // The flag is kept for viewDidLoad, because the button does not exist until loadView has run.
    m_fanhuiHidden = hidden;
    if (m_fanhui)
        m_fanhui->setHidden(hidden);
}

qk::Label* QKPasswordSetUpViewController::box(int number) const
{
    switch (number) {
    case 1:
        return textViewPwdNum1.get();
    case 2:
        return textViewPwdNum2.get();
    case 3:
        return textViewPwdNum3.get();
    case 4:
        return textViewPwdNum4.get();
    }
    return nullptr;
}

void QKPasswordSetUpViewController::SetHintText(int mode)
{
    // Indexed by mode, so the order must follow Mode from NewCode (0) to ConfirmChanged (4).
    // Unlock (5) has no entry and is handled apart.
    static constexpr const char* kHints[]
        = { "QKSETTINGS_QSRMM", "QKSETTINGS_QZCSRMM", "QKSETTINGS_QSRYMM", "QKSETTINGS_QSRXMM", "QKSETTINGS_QZCSRXMM" };
    if (mode >= NewCode && mode <= ConfirmChanged) {
        labelHint->setText(QKGlobal::GetCaptionByKey(kHints[mode]));
    } else if (mode == Unlock) {
        // The lock offers no cancel here, and its prompt goes into the title because the hint
        // label is hidden.
        toolbarTop->setHidden(true);
        labelHint->setHidden(true);
        labelTitleHint->setText(QKGlobal::GetCaptionByKey("QKSETTINGS_QSRMM"));
    }
}

bool QKPasswordSetUpViewController::shouldChangeTextInRange(
    qk::TextView& textView, qk::TextRange range, const std::string& replacement)
{
    // The length is worked out before the change happens. A full field with one character selected
    // and one typed gives 4 - 1 + 1 = 4 and is accepted; three characters with two pasted give 3 -
    // 0 + 2 = 5 and are refused.
    return qk::utf8::length(textView.text()) - range.length + qk::utf8::length(replacement) <= 4;
}

void QKPasswordSetUpViewController::textViewDidChange(qk::TextView& textView)
{
    std::string entry = textView.text();
    std::size_t length = qk::utf8::length(entry);
    // All four boxes are rewritten on each change, so deleting works too: going from three
    // characters to two blanks box 3.
    for (int number = 1; number <= 4; ++number)
        box(number)->setText(std::size_t(number) <= length ? kDot : "");
    if (length == 4)
        fourthCharacter(entry);
}

void QKPasswordSetUpViewController::textViewDidEndEditing(qk::TextView&)
{
    if (nPageType != Unlock)
        return;
    // The lock is left only by the right code: a keypad put away (its Done key) comes back, else
    // nothing could be typed and the program would stay locked.
    qk::RunLoop::main().post(qk::Owner(weak_from_this()), [this] {
        // Checked again when the posted block runs, since the pad may by then be closed, hidden or
        // have the keyboard back.
        if (nPageType == Unlock && view()->window() && !view()->isHidden() && !textViewMain->isFirstResponder())
            textViewMain->becomeFirstResponder();
    });
}

// Cases that finish return at once; those that break go on to the page turn, which empties the
// field for the next entry. A new code passes through NewCode and ConfirmNew, a change through
// OldCode, ChangedCode and ConfirmChanged.
void QKPasswordSetUpViewController::fourthCharacter(const std::string& entry)
{
    switch (nPageType) {
    case NewCode:
        strPwd1 = entry;
        nPageType = ConfirmNew;
        break;
    case ConfirmNew:
    case ConfirmChanged:
        if (entry == strPwd1)
            return succeed();
        // A mismatch in either flow starts over at NewCode, where the next entry replaces strPwd1.
        // So 1234 followed by 1243 shows the alert and asks for a new code, without asking for the
        // old one again.
        alert("QKSETTINGS_PWDSETUPERROR");
        nPageType = NewCode;
        break;
    case OldCode:
        if (entry == strOldPwd) {
            nPageType = ChangedCode;
        } else {
            alert("QKSETTINGS_PWDOLDERROR");
            nPageType = OldCode;
        }
        break;
    case ChangedCode:
        strPwd1 = entry;
        nPageType = ConfirmChanged;
        break;
    case Unlock:
        if (entry == strOldPwd)
            return unlock();
        alert("QKSETTINGS_PWDERROR");
        break;
    default:
        return;
    }
    UpdateViewControls();
}

void QKPasswordSetUpViewController::alert(const char* messageKey)
{
    auto shown = std::make_shared<qk::AlertView>(QKGlobal::GetCaptionByKey("QKAPP_HINT"),
        QKGlobal::GetCaptionByKey(messageKey), nullptr, QKGlobal::GetCaptionByKey("QKApp_OK"));
    shown->show();
}

void QKPasswordSetUpViewController::succeed()
{
    // The code is handed over before PressCanel, which makes its own ChangeSwitchOn(false) call to
    // the same page. On success the page gets both calls in this order, on a cancel just the
    // second.
    if (auto* page = dynamic_cast<PasscodeSettingsPage*>(m_settings.lock().get()))
        page->SetNowPassword(strPwd1);
    PressCanel();
}

void QKPasswordSetUpViewController::unlock()
{
    auto self = shared_from_this();
    textViewMain->resignFirstResponder();
    Presentations::revealOut(
        *view(), view()->superview(), QKGlobal::GetAnimationTime(), [self] { self->view()->removeFromSuperview(); },
        Presentations::RevealFrom::Bottom);
}

void QKPasswordSetUpViewController::UpdateViewControls()
{
    qk::Rect place = scrollViewParent->frame();
    // The picture must be taken before the boxes are emptied: it stands in for the old step, dots
    // included, while the real pad comes in from the right.
    qk::Image picture = scrollViewParent->snapshot();
    if (!viewImageView) {
        viewImageView = std::make_shared<qk::ImageView>(qk::Rect { 0, 0, place.width(), place.height() });
        viewImageView->setName("viewImageView");
        viewImageView->setCenter(scrollViewParent->center());
        scrollViewBottom->addSubview(viewImageView);
    }
    // The swap is set up without animation so that it is not seen as movement. With a 320-point
    // pad, the picture stands at 0 and the pad at +320; the animation then brings them to -320 and
    // 0.
    qk::performWithoutAnimation([&] {
        viewImageView->setImage(picture);
        viewImageView->setTransform(qk::AffineTransform {});
        viewImageView->setHidden(false);
        scrollViewParent->setHidden(true);
        SetHintText(nPageType);
        textViewMain->setText("");
        for (int number = 1; number <= 4; ++number)
            box(number)->setText("");
        scrollViewParent->setTransform(qk::AffineTransform::translation(place.width(), 0));
        scrollViewParent->setHidden(false);
    });
    // The completion takes its own shared pointer, so hiding the picture does not depend on this
    // page still existing.
    auto snapshot = viewImageView;
    qk::animate(
        kTurn,
        [&] {
            scrollViewParent->setTransform(qk::AffineTransform {});
            viewImageView->setTransform(qk::AffineTransform::translation(-place.width(), 0));
        },
        [snapshot](bool) { snapshot->setHidden(true); });
}

void QKPasswordSetUpViewController::PressCanel()
{
    // The cast gives null when no settings page was set, as for the unlock overlay, or when it is
    // gone; the pad then just closes.
    if (auto* page = dynamic_cast<PasscodeSettingsPage*>(m_settings.lock().get()))
        page->ChangeSwitchOn(false);
    CloseView();
}

void QKPasswordSetUpViewController::CloseView()
{
    if (!isViewLoaded())
        return;
    auto self = shared_from_this();
    textViewMain->resignFirstResponder();
    Presentations::revealOut(
        *view(), view()->superview(), QKGlobal::GetAnimationTime(), [self] { self->view()->removeFromSuperview(); });
}
