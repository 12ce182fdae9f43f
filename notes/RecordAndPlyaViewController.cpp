#include "notes/RecordAndPlyaViewController.h"

#include "notes/VoiceMemoFiles.h"
#include "pages/KeyboardHiding.h"
#include "platform/device/AudioSession.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Font.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <filesystem>

namespace {
constexpr double kRevealSeconds = 0.4;
constexpr qk::Seconds kDisplayInterval { 0.1 };
} // namespace

RecordAndPlyaViewController::~RecordAndPlyaViewController()
{
    if (m_currentTimeUpdateTimer)
        m_currentTimeUpdateTimer->invalidate();
    if (filenameField)
        filenameField->setDelegate(nullptr);
    if (m_audioRecorder) {
        m_audioRecorder->setFinished({});
        m_audioRecorder->setEncodeError({});
    }
}

void RecordAndPlyaViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "RecordAndPlyaView", .title = "录音" }, qk::Owner(weak_from_this()));
    m_frame.addBackBarButton("back", "返回", { 5, 22, 50, 30 }, [this] { back(); });
    auto& root = *m_frame.view;
    double width = root.bounds().width();
    double middle = m_frame.imagesxMiddle->frame().midY();

    imagetouming = std::make_shared<qk::ImageView>(root.bounds());
    imagetouming->setName("imagetouming");
    imagetouming->setHidden(true);
    root.insertSubviewAbove(imagetouming, m_frame.imageView.get());

    filenameField = std::make_shared<qk::TextField>(qk::Rect { 40, 80, width - 80, 32 });
    filenameField->setName("filenameField");
    filenameField->setBorderStyle(qk::TextBorderStyle::RoundedRect);
    root.addSubview(filenameField);

    luyinLabel = std::make_shared<qk::Label>(qk::Rect { 0, middle - 110, width, 30 });
    luyinLabel->setName("luyinLabel");
    luyinLabel->setTextAlignment(qk::TextAlignment::Center);
    luyinLabel->setText("点击开始录音");
    root.addSubview(luyinLabel);

    currentTimeLabel = std::make_shared<qk::Label>(qk::Rect { 0, middle - 60, width, 60 });
    currentTimeLabel->setName("currentTimeLabel");
    currentTimeLabel->setFont(qk::Font::boldSystemFont(44));
    currentTimeLabel->setTextAlignment(qk::TextAlignment::Center);
    root.addSubview(currentTimeLabel);

    qk::Rect buttonFrame { (width - 120) / 2, middle + 30, 120, 44 };
    recordPauseButton = m_frame.addBarButton("RecordStartPause", "开始", buttonFrame, [this] { RecordStartPause(); });
    overButton
        = m_frame.addBarButton("RecordOvewButtonPressed", "完成", buttonFrame, [this] { RecordOvewButtonPressed(); });
    for (auto* button : { recordPauseButton.get(), overButton.get() }) {
        button->setTitleColor(qk::Color::rgb255(40, 120, 200), qk::Normal);
        button->setTitleFont(qk::Font::boldSystemFont(20));
        button->setBackgroundColor(qk::Color { 1, 1, 1, 0.9 });
    }
    setView(m_frame.view);
}

void RecordAndPlyaViewController::viewDidLoad()
{
    filenameField->setHidden(true);
    filenameField->setDelegate(this);
    alertIfNoAudioInput();
    m_currentTimeUpdateTimer = qk::Timer::scheduledTimer(
        kDisplayInterval, qk::Owner(weak_from_this()), [this](qk::Timer&) { updateRecordAudioDisplay(); },
        qk::Repeats::Yes);
    recordPauseButton->setEnabled(true);
    m_recordFilesPath = qk::files::join(qk::Sandbox::documents(), "RecordFiles");
    if (!qk::files::exists(m_recordFilesPath)) {
        std::error_code error;
        std::filesystem::create_directory(m_recordFilesPath, error);
    }
    m_startOrOver = true;
    overButton->setHidden(true);
}

void RecordAndPlyaViewController::viewWillDisappear(qk::Animated)
{
    if (m_currentTimeUpdateTimer)
        m_currentTimeUpdateTimer->invalidate();
    m_currentTimeUpdateTimer.reset();
}

bool RecordAndPlyaViewController::alertIfNoAudioInput()
{
    if (qk::AudioSession::shared().isInputAvailable())
        return true;
    std::make_shared<qk::AlertView>("Can't record", "No audio input hardware is available", nullptr, "OK")->show();
    return false;
}

void RecordAndPlyaViewController::updateRecordAudioDisplay()
{
    currentTimeLabel->setText(m_audioRecorder ? VoiceMemoFiles::minutesAndSeconds(m_audioRecorder->currentTime()) : "");
}

void RecordAndPlyaViewController::createAVAudioRecorder()
{
    discardUnrecorded();
    std::string fileName
        = VoiceMemoFiles::newFileName(m_recordFilesPath, filenameField->text(), qk::now().time_since_epoch().count());
    m_transferString = fileName;
    m_recorded = false;
    auto recorder = qk::AudioRecorder::create(qk::files::join(m_recordFilesPath, fileName), VoiceMemoFiles::settings());
    if (!recorder) {
        qk::NSLog("recorder: " + recorder.error().message);
        return;
    }
    auto& session = qk::AudioSession::shared();
    auto category = session.setCategory(qk::AudioSession::Category::PlayAndRecord);
    auto active = category ? session.setActive(true) : category;
    if (!active)
        qk::NSLog("Error creating session: " + active.error().message);
    m_audioRecorder = *recorder;
    if (auto prepared = m_audioRecorder->prepareToRecord(); !prepared)
        qk::NSLog("recorder: " + prepared.error().message);
    recordPauseButton->setEnabled(true);
    m_audioRecorder->setFinished(
        [this](qk::AudioRecorder&, qk::Successfully successfully) { audioRecorderDidFinishRecording(successfully); });
    m_audioRecorder->setEncodeError(
        [this](qk::AudioRecorder&, const std::string& error) { audioRecorderEncodeErrorDidOccur(error); });
}

void RecordAndPlyaViewController::RecordStartPause()
{
    if (filenameField->text().empty() || !m_audioRecorder)
        createAVAudioRecorder();
    startRecording();
    luyinLabel->setText("正在录音");
    m_startOrOver = false;
    overButton->setHidden(false);
    recordPauseButton->setHidden(true);
}

void RecordAndPlyaViewController::startRecording()
{
    if (!alertIfNoAudioInput() || !m_audioRecorder)
        return;
    if (auto started = m_audioRecorder->record(); started)
        m_recorded = true;
    else
        qk::NSLog("recorder: " + started.error().message);
}

void RecordAndPlyaViewController::stopRecording()
{
    if (m_audioRecorder && m_audioRecorder->isRecording())
        m_audioRecorder->stop();
}

void RecordAndPlyaViewController::RecordOvewButtonPressed()
{
    stopRecording();
    recordPauseButton->setEnabled(true);
    recordPauseButton->setHidden(false);
    m_startOrOver = true;
    overButton->setHidden(true);
    handOver();
    close(false);
}

void RecordAndPlyaViewController::back()
{
    stopRecording();
    handOver();
    close(true);
}

void RecordAndPlyaViewController::jianpan()
{
    filenameField->resignFirstResponder();
}

void RecordAndPlyaViewController::discardUnrecorded()
{
    releaseRecorder();
    // A prepared file that never took sound would give the memo an empty recording.
    if (!m_recorded && !m_transferString.empty())
        qk::files::remove(qk::files::join(m_recordFilesPath, m_transferString));
    if (!m_recorded)
        m_transferString.clear();
}

void RecordAndPlyaViewController::handOver()
{
    auto& defaults = qk::UserDefaults::standard();
    if (!m_recorded)
        discardUnrecorded();
    if (m_transferString.empty())
        defaults.removeObject("recordName");
    else
        defaults.setObject("recordName", qk::Plist(m_transferString));
    defaults.synchronize();
}

void RecordAndPlyaViewController::close(bool revealFromLeft)
{
    if (revealFromLeft) {
        qk::Transition reveal;
        reveal.type = qk::TransitionType::Reveal;
        reveal.subtype = qk::TransitionSubtype::FromLeft;
        reveal.duration = kRevealSeconds;
        qk::addTransition(*view(), std::move(reveal), "slideanimation");
    }
    if (auto* editor = dynamic_cast<KeyboardHiding*>(m_editor.lock().get()))
        editor->HideKeyBoard();
    dismissViewController(qk::Animated::Yes);
}

// The recorder calls these itself and keeps itself alive while it does: the page only lets go
// of it, leaving its callbacks in place until they return.
void RecordAndPlyaViewController::audioRecorderDidFinishRecording(qk::Successfully)
{
    m_audioRecorder.reset();
    filenameField->setText({});
}

void RecordAndPlyaViewController::audioRecorderEncodeErrorDidOccur(const std::string& error)
{
    qk::NSLog("recorder: " + error);
    recordPauseButton->setEnabled(false);
    m_audioRecorder.reset();
    filenameField->setText({});
}

void RecordAndPlyaViewController::releaseRecorder()
{
    if (!m_audioRecorder)
        return;
    m_audioRecorder->setFinished({});
    m_audioRecorder->setEncodeError({});
    m_audioRecorder.reset();
}

bool RecordAndPlyaViewController::textFieldShouldReturn(qk::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void RecordAndPlyaViewController::textFieldDidEndEditing(qk::TextField& field)
{
    field.resignFirstResponder();
    createAVAudioRecorder();
    field.setEnabled(false);
}
