#include "mobile/AneGlobal.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "Runtime.h"
#include "base/Log.h"
#include "display/TextField.h"
#include "event/EventBroadcaster.h"
#include "event/GlobalEvent.h"
#include "log/Trace.h"
#include "mobile/SharedStage.h"
#include "mobile/android/NE.h"
#include "time/Timer.h"

namespace mobile {

namespace {

std::string_view boolText(bool v) {
    return v ? "true" : "false";
}

}  // namespace

AneGlobal::AneGlobal() {
    if (!run().creating) {
        // The first use of the class makes the hub, so any construction but getIns()'s own is
        // a second one.
        getIns();
        throw std::runtime_error("AneGlobal ins exists already");
    }
    txtStatus = std::make_shared<rt::TextField>();
}

AneGlobal::~AneGlobal() = default;

AneGlobal& AneGlobal::getIns() {
    auto& state = run();
    if (!state.ins) {
        state.creating = true;
        try {
            state.ins = std::make_shared<AneGlobal>();
        } catch (...) {
            state.creating = false;
            throw;
        }
        state.creating = false;
    }
    return *state.ins;
}

void AneGlobal::resetForNewRun() {
    auto& hub = run().ins;
    if (hub && hub->txtStatus) {
        if (auto parent = hub->txtStatus->parent()) parent->removeChild(*hub->txtStatus);
    }
    hub.reset();
}

std::shared_ptr<rt::Runtime> AneGlobal::runtime() const {
    auto stage = mobile::SharedStage::get();
    return stage ? stage->runtime() : nullptr;
}

const rt::Device& AneGlobal::device() const {
    static const rt::Device none;
    auto rt = runtime();
    return rt ? rt->device() : none;
}

std::shared_ptr<rt::Stage> AneGlobal::getStage() const {
    return mobile::SharedStage::get();
}

// ---- Device profile --------------------------------------------------------------------------

bool AneGlobal::isIOS() const {
    return device().isIos();
}

bool AneGlobal::isAndroid() const {
    return device().isAndroid();
}

bool AneGlobal::isWindows() const {
    return device().isWindows();
}

bool AneGlobal::isIpad() const {
    return device().isIpad();
}

bool AneGlobal::isIphone5() {
    game::debugLog("check if this is on Iphone5===========================");
    const bool yes = static_cast<long>(getScreenWidth()) * getScreenHeight() == 1136L * 640L;
    if (yes) {
        log("isIphone5----------");
        _freezeLog = true;
    }
    return yes;
}

bool AneGlobal::isForAndroid() {
    detectDevice();
    game::debugLog("get _isForAndroid- " + std::string(boolText(_isForAndroid)));
    return _isForAndroid;
}

void AneGlobal::detectDevice() {
    game::debugLog("detectDevice...");
    if (isIOS()) {
        _isForAndroid = false;
        _devicetype = isIpad() ? "iPad" : "iPhone";
    } else if (isAndroid()) {
        _isForAndroid = true;
        startLifecycleHandler();
    } else {
        game::debugLog("you must be on windows++++++++++++set _isForAndroid = true;++");
        _isForAndroid = true;
        startLifecycleHandler();
        return;
    }
    setFullScreen();
}

void AneGlobal::startLifecycleHandler() {
    NE::getIns().init();
}

void AneGlobal::process_iOS_screen() {
    auto stage = getStage();
    const bool wide = stage && stage->stageWidth() > stage->stageHeight();
    _landscapeMode = wide || _landscapeModeOverride;
    const double w = getScreenWidth(), h = getScreenHeight();
    _screenW = _landscapeMode ? h : w;
    _screenH = _landscapeMode ? w : h;
}

int AneGlobal::getScreenWidth() const {
    return device().screenWidth();
}

int AneGlobal::getScreenHeight() const {
    return device().screenHeight();
}

int AneGlobal::pixelToDip(double p, double dpi) {
    const double dip = std::trunc(p * (160.0 / dpi));
    // A density the platform cannot report leaves no sensible size.
    if (!std::isfinite(dip)) return 0;
    return static_cast<int>(dip);
}

int AneGlobal::pixelToDip(double p) const {
    return pixelToDip(p, device().dpi());
}

int AneGlobal::androidW() const {
    return pixelToDip(getScreenWidth());
}

int AneGlobal::androidH() const {
    return pixelToDip(getScreenHeight());
}

// ---- Stage -----------------------------------------------------------------------------------

void AneGlobal::setQuality(int level) {
    static constexpr std::array<std::string_view, 4> names{"low", "medium", "high", "best"};
    auto stage = getStage();
    if (!stage) return;
    stage->setQuality(static_cast<rt::Quality>(level));
    if (auto rt = runtime())
        rt->trace().write("stage", "quality", {rt::TraceArg::word(std::string(names[level]))});
}

void AneGlobal::setFullScreen() {
    if (isWindows()) return;
    auto stage = getStage();
    auto rt = runtime();
    if (stage) {
        stage->setScaleMode(rt::ScaleMode::ExactFit);
        if (rt) rt->trace().write("stage", "scaleMode", {rt::TraceArg::word("exactFit")});
        if (!_isForAndroid) {
            stage->setAutoOrients(false);
            if (rt) rt->trace().write("stage", "autoOrients", {false});
        }
        game::debugLog(boolText(stage->autoOrients()));
    }
    if (!bestPerformanceBoolean) setQuality(static_cast<int>(rt::Quality::Medium));
    if (_keepAwake && rt) rt->app().setKeepAwake(true);
}

void AneGlobal::setStageQuality(std::string_view quality) {
    static constexpr std::array<std::string_view, 4> names{"low", "medium", "high", "best"};
    auto it = std::find(names.begin(), names.end(), quality);
    if (it != names.end()) setQuality(static_cast<int>(it - names.begin()));
}

void AneGlobal::quJuchi() {
    setQuality(static_cast<int>(rt::Quality::Medium));
}

void AneGlobal::setBestPerformance() {
    setQuality(static_cast<int>(rt::Quality::Low));
    bestPerformanceBoolean = true;
}

// ---- Banner placement ------------------------------------------------------------------------

AneGlobal::BannerPlace AneGlobal::iosBannerPlace(bool ipad) {
    const bool land = _landscapeMode;
    if (ipad)
        return land ? BannerPlace{728, 90, 148, 339, 296, 678, false}
                    : BannerPlace{728, 90, 20, 467, 40, 934, false};
    if (isIphone5())
        return land ? BannerPlace{320, 50, 124, 135, 248, 270, false}
                    : BannerPlace{320, 50, 0, 259, 0, 518, true};
    return land ? BannerPlace{320, 50, 80, 135, 160, 270, false}
                : BannerPlace{320, 50, 0, 215, 0, 430, true};
}

double AneGlobal::setToBottom() {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    detectDevice();
    if (!isForAndroid()) {
        process_iOS_screen();
        const bool ipad = _devicetype == "iPad";
        if (ipad) log("setToBottom ipad _landscapeMode" + std::string(boolText(_landscapeMode)));
        return iosBannerPlace(ipad).bottom;
    }
    game::debugLog("Ad_platform------ " + Ad_platform);
    if (Ad_platform == TYPE_ADER) {
        log("TYPE_ADER setToBottom");
        return 10000;
    }
    if (Ad_platform == TYPE_ADMOB) return std::floor(getScreenHeight() - _adHeight);
    if (Ad_platform == TYPE_ANDROID_ASSEMBLE) ANDROID_ASSEMBLE_yAli = 2;
    return none;
}

double AneGlobal::setToRight() {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    detectDevice();
    if (!isForAndroid()) {
        process_iOS_screen();
        return iosBannerPlace(_devicetype == "iPad").right;
    }
    game::debugLog("setToRight() Ad_platform " + Ad_platform);
    if (Ad_platform == TYPE_ADER) return androidW() - 320;
    if (Ad_platform == TYPE_ADMOB) return std::floor(getScreenWidth() - _adWidth);
    if (Ad_platform == TYPE_ANDROID_ASSEMBLE) ANDROID_ASSEMBLE_xAli = 32;
    return none;
}

// ---- Log console -----------------------------------------------------------------------------

void AneGlobal::log(std::string_view message) {
    if (_freezeLog) return;
    txtStatus->setText(std::string(message));
    if (auto rt = runtime()) rt->console().write(std::string(message));
}

void AneGlobal::createLogUI(int yPos) {
    auto stage = getStage();
    auto rt = runtime();
    if (!stage || !rt) return;
    rt::TextFormat format;
    format.font = "Arial";
    format.size = 25;
    format.color = 0xff00ff00;
    txtStatus->setFormat(format);
    // One line of the 25-point text.
    txtStatus->setFieldSize(stage->stageWidth(), 34);
    txtStatus->setWordWrap(true);
    txtStatus->setMouseEnabled(false);
    txtStatus->setText("Ready");
    rt->console().write("Ready");
    txtStatus->setY(yPos);
    txtStatus->setName("logConsole");
    stage->addChild(txtStatus);
    _createLogUIBoolean = true;
    auto timer = rt::Timer::create(rt->schedulerPtr(), 1000, 0);
    std::weak_ptr<AneGlobal> self = weak_from_this();
    timer->addEventListener(rt::Event::TIMER, [self](rt::Event&) {
        if (auto hub = self.lock()) hub->logToTop();
    });
    timer->start();
}

void AneGlobal::logToTop() {
    auto stage = getStage();
    if (!_createLogUIBoolean || !stage || txtStatus->parent() != stage) return;
    stage->setChildIndex(*txtStatus, stage->numChildren() - 1);
}

void AneGlobal::devMode() {
    if (auto rt = runtime()) rt->fpsOverlay().setShown(true);
}

void AneGlobal::log(double message) {
    log(std::string_view(rt::formatNumber(message)));
}

// ---- Quit dialog -----------------------------------------------------------------------------

void AneGlobal::quitGameDialog() {
    static const std::string chinese = "確認退出遊戲？";
    game::debugLog(chinese);
    const std::string lang = getSysLang();
    game::debugLog(lang);
    const std::string title =
        lang == "zh" || lang == "zh-CN" ? chinese : "Are you sure to quit game?";
    game::debugLog(title);
    multi_option_dialog(title);
}

void AneGlobal::multi_option_dialog(const std::string& title) {
    auto rt = runtime();
    if (!rt) return;
    auto& dialogs = rt->dialogs();
    if (!_quitDialogHeard) {
        _quitDialogHeard = true;
        std::weak_ptr<AneGlobal> self = weak_from_this();
        dialogs.addEventListener(
            rt::DialogClosedEvent::CLOSED,
            [self](rt::Event& e) {
                if (auto hub = self.lock()) hub->dialog_quitGame(e);
            },
            self);
    }
    _quitDialogs.push_back(dialogs.showMultipleChoice(0, title, "", {"OK", "Cancel"}));
}

void AneGlobal::dialog_quitGame(rt::Event& e) {
    auto* closed = dynamic_cast<rt::DialogClosedEvent*>(&e);
    if (!closed) return;
    log("Dialog Closed: id=" + std::to_string(closed->id) + " button=" + closed->button);
    // Every dialog of the service reports here (alerts use the same id): only the closing of
    // a quit dialog this hub opened may quit.
    auto it = std::find(_quitDialogs.begin(), _quitDialogs.end(), closed->ticket);
    if (it == _quitDialogs.end()) return;
    _quitDialogs.erase(it);
    if (closed->button == "0") {
        event::GlobalEvent quit(event::GlobalEvent::QUIT);
        event::EventBroadcaster::getIns().dispatchEvent(quit);
        log("dispatchEvent(new GlobalEvent(GlobalEvent.QUIT))");
    }
}

void AneGlobal::run_dialog_server() {
    if (_dialogServerRun) return;
    _dialogServerRun = true;
    auto rt = runtime();
    if (!rt) return;
    try {
        auto& dialogs = rt->dialogs();
        dialogs.start();
        log("Dialog Supported: " + std::string(boolText(dialogs.isSupported())));
        log("Dialog Version: " + dialogs.version());
    } catch (const std::exception& e) {
        log("ERROR::" + std::string(e.what()));
    }
}

// ---- System language -------------------------------------------------------------------------

std::string AneGlobal::getSysLang(bool dazhonghua) const {
    std::string code = device().language();
    static constexpr std::array<std::string_view, 5> chinese{"zh-HK", "zh-MO", "zh-SG", "zh-CN",
                                                             "zh-TW"};
    if (dazhonghua && std::find(chinese.begin(), chinese.end(), code) != chinese.end())
        return "zh-CN";
    return code;
}

}  // namespace mobile
