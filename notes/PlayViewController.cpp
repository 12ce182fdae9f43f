#include "notes/PlayViewController.h"

#include "notes/RecordAndPlay.h"
#include "notes/VoiceMemoFiles.h"
#include "pages/KeyboardHiding.h"
#include "pages/ViewKit.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ShownText.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace {
constexpr qk::Seconds kDisplayInterval { 0.1 };
} // namespace

PlayViewController::~PlayViewController()
{
    if (m_currentTimeUpdateTimer)
        m_currentTimeUpdateTimer->invalidate();
    if (m_readyAgain)
        m_readyAgain->invalidate();
}

void PlayViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "PlayView", .title = "播放录音" }, qk::Owner(weak_from_this()));
    m_frame.addBackBarButton("back", "返回", { 5, 22, 50, 30 }, [this] { back(); });
    auto& root = *m_frame.view;
    double width = root.bounds().width();
    auto centred = [](double size) {
        return ViewKit::TextStyle { qk::Font::systemFont(size), qk::Color::black(), qk::TextAlignment::Center };
    };
    recordNameLabel = ViewKit::label(root, "recordNameLabel", { 10, 80, width - 20, 30 }, centred(17));
    bofangLabel = ViewKit::label(root, "bofangLabel", { 10, 120, width - 20, 30 }, centred(15));
    currentTimeLabel = ViewKit::label(root, "currentTimeLabel", { 10, 160, width / 2 - 15, 40 }, centred(28));
    durationLabel = ViewKit::label(root, "durationLabel", { width / 2 + 5, 160, width / 2 - 15, 40 }, centred(28));

    activityIndicatorView = std::make_shared<qk::ActivityIndicatorView>(qk::ActivityIndicatorStyle::WhiteLarge);
    activityIndicatorView->setFrame({ 139, 225, 37, 37 });
    activityIndicatorView->setName("activityIndicatorView");

    qk::Rect buttonFrame { (width - 120) / 2, 290, 120, 44 };
    startButton = m_frame.addBarButton("startButtonPressed", "播放", buttonFrame, [this] { startButtonPressed(); });
    stopButton = m_frame.addBarButton("overButtonPressed", "停止", buttonFrame, [this] { overButtonPressed(); });
    for (auto* button : { startButton.get(), stopButton.get() }) {
        button->setTitleColor(qk::Color::rgb255(40, 120, 200), qk::Normal);
        button->setTitleFont(qk::Font::boldSystemFont(20));
        button->setBackgroundColor(qk::Color { 1, 1, 1, 0.9 });
    }

    volumeSlider = std::make_shared<qk::Slider>(qk::Rect { 40, 360, width - 80, 30 });
    volumeSlider->setName("VomChange");
    volumeSlider->setValue(1);
    volumeSlider->addTarget(qk::ControlEvent::ValueChanged, qk::Owner(weak_from_this()),
        [this](qk::Control& sender) { VomChange(static_cast<qk::Slider&>(sender)); });
    root.addSubview(volumeSlider);
    setView(m_frame.view);
}

void PlayViewController::viewDidLoad()
{
    view()->addSubview(activityIndicatorView);
    m_currentTimeUpdateTimer = qk::Timer::scheduledTimer(
        kDisplayInterval, qk::Owner(weak_from_this()), [this](qk::Timer&) { updateAudioDisplay(); }, qk::Repeats::Yes);
    bofangLabel->setText("准备播放");
    recordNameLabel->setText(m_currentRecordFile);
    if (auto error = createAVAudioPlayer()) {
        std::make_shared<qk::AlertView>("Cannot Play " + m_currentRecordFile + ":", *error, nullptr, "OK")->show();
        durationLabel->setText("--:--");
    } else {
        durationLabel->setText(VoiceMemoFiles::minutesAndSeconds(m_audioPlayer->duration()));
    }
    startButton->setHidden(false);
    stopButton->setHidden(true);
    updateAudioDisplay();
}

void PlayViewController::viewWillDisappear(qk::Animated)
{
    if (m_currentTimeUpdateTimer)
        m_currentTimeUpdateTimer->invalidate();
    m_currentTimeUpdateTimer.reset();
}

std::optional<std::string> PlayViewController::createAVAudioPlayer()
{
    m_audioPlayer.reset();
    auto opened
        = qk::SoundPlayer::openFile(qk::files::join(RecordAndPlay::FileDictoryPath(), m_currentRecordFile.str()));
    if (!opened)
        return opened.error().message;
    m_audioPlayer = *opened;
    return std::nullopt;
}

void PlayViewController::updateAudioDisplay()
{
    currentTimeLabel->setText(
        m_audioPlayer ? VoiceMemoFiles::minutesAndSeconds(m_audioPlayer->currentTime()) : "--:--");
}

void PlayViewController::startButtonPressed()
{
    // A recording that did not open plays nothing.
    if (!m_audioPlayer)
        return;
    startButton->setHidden(true);
    stopButton->setHidden(false);
    m_audioPlayer->play();
    double length = m_audioPlayer->duration();
    bofangLabel->setText("正在播放");
    activityIndicatorView->startAnimating();
    if (m_readyAgain)
        m_readyAgain->invalidate();
    m_readyAgain = qk::performAfterDelay(qk::Owner(weak_from_this()), qk::Seconds(length), [this] { img(); });
}

void PlayViewController::img()
{
    bofangLabel->setText("准备播放");
    activityIndicatorView->stopAnimating();
    stopButton->setHidden(true);
    startButton->setHidden(false);
}

void PlayViewController::overButtonPressed()
{
    startButton->setHidden(false);
    stopButton->setHidden(true);
    if (m_audioPlayer)
        m_audioPlayer->stop();
    activityIndicatorView->stopAnimating();
    dismissViewController(qk::Animated::Yes);
}

void PlayViewController::VomChange(qk::Slider& sender)
{
    if (m_audioPlayer)
        m_audioPlayer->setVolume(sender.value());
}

void PlayViewController::back()
{
    if (m_audioPlayer)
        m_audioPlayer->stop();
    hideEditorKeyboard();
    dismissViewController(qk::Animated::Yes);
}

void PlayViewController::hideEditorKeyboard()
{
    if (auto* editor = dynamic_cast<KeyboardHiding*>(m_editor.lock().get()))
        editor->HideKeyBoard();
}
