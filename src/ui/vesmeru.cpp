#include "ui/vesmeru.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <exception>
#include <new>

#include "archive/PackModel.h"
#include "model/ModelDescription.h"
#include "platform/Cp1251.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "preview/Compose.h"
#include "preview/Playback.h"

using namespace vesmer;
using vesmer::ui::FileDialogSpec;

namespace {

constexpr int kFrameSide = 64;
// The scroll box around the preview is the image plus its 2-pixel frame on each side.
constexpr int kBoxFrame = 4;
// Below this the preview's box always takes the image's full size (zoom 4 of a 64 x 64 frame);
// above it the box stops where the screen ends and scrolls.
constexpr int kMinPreviewBoxCap = 4 * kFrameSide + kBoxFrame;
// The gibs box stops above the labels below it and scrolls a larger picture.
constexpr int kGibsBoxMaxWidth = 295;
constexpr int kGibsBoxMaxHeight = 68;

const char* const kCaption = "Kelvrane\" Model Editor v0.9";

// The designed font (MS Sans Serif 8 pt) is not on Linux. DejaVu Sans Condensed at 10 pixels fits
// every caption into its designed place; plain DejaVu Sans is the fallback. The font matcher picks
// the first family present, without listing every family on the system.
QFont WindowFont() {
  QFont font;
  font.setFamilies({"DejaVu Sans Condensed", "DejaVu Sans"});
  font.setPixelSize(10);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// Sets the guard flag for a scope and puts back what it was, also when a handler throws; scopes nest
// (StopPlayback fills the point edits inside the animation change's own scope).
struct GuardScope {
  bool& flag;
  bool previous;
  explicit GuardScope(bool& f) : flag(f), previous(f) { flag = true; }
  ~GuardScope() { flag = previous; }
};

QString ExceptionText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return QString::fromUtf8("Недостаточно памяти");
  } catch (const std::exception& e) {
    // The core's exceptions carry CP1251 text (paths included).
    return TForm1::ToQt(e.what());
  } catch (...) {
    return QString::fromUtf8("Неизвестная ошибка");
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

template <class T>
T* TForm1::Add(T* control) {
  components_.push_back(control);
  return control;
}

TForm1::TForm1(const QString& cataloguePath, ui::IDialogs* dialogs, QWidget* parent) : QMainWindow(parent) {
  setObjectName("Form1");
  setWindowTitle(QString::fromUtf8(kCaption));
  setFont(WindowFont());
  if (dialogs) {
    dialogs_ = dialogs;
  } else {
    ownDialogs_ = std::make_unique<ui::QtDialogs>(this);
    dialogs_ = ownDialogs_.get();
  }
  if (cataloguePath.isEmpty()) {
    cataloguePath_ = DefaultCataloguePath();
  } else if (auto p = FromNativePath(std::filesystem::path(cataloguePath.toStdU16String()))) {
    cataloguePath_ = *p;
  }

  // One wrapper around every handler: an exception ends the command with its text in a message box.
  SetEventGuard([this](const std::function<void()>& handler) {
    try {
      handler();
    } catch (...) {
      dialogs_->ShowMessage(ExceptionText(std::current_exception()));
    }
  });
  SetMessageSink([this](const std::string& text) { dialogs_->ShowMessage(ToQt(text)); });

  BuildControls();
  BuildMenu();
  BindEvents();

  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  Timer->setTimerType(Qt::PreciseTimer);
  Timer->setInterval(16);
  connect(Timer, &QTimer::timeout, this, [this] { RunEvent([this] { TimerTimer(); }); });

  FitToPanels();

  // The creation event: the progress window does not exist yet, so this does nothing.
  FormCreate();
}

TForm1::~TForm1() {
  Timer->stop();
  SetEventGuard({});
  SetMessageSink({});
  // The canvases outlive nothing that still paints them.
  Image->SetCanvas(nullptr);
  iGibs->SetCanvas(nullptr);
}

void TForm1::BuildControls() {
  Client = new QWidget(this);
  Client->setObjectName("Client");
  Client->setFocusPolicy(Qt::NoFocus);
  setCentralWidget(Client);

  auto label = [this](QWidget* parent, const char* name, int x, int y, int w, int h, const char* caption,
                      bool bold = false) {
    auto* l = Add(new TLabel(parent, name, QString::fromUtf8(caption)));
    if (bold) {
      QFont f = l->font();
      f.setBold(true);
      l->setFont(f);
    }
    // Labels size themselves to their caption, never below their designed place.
    l->setGeometry(x, y, std::max(w, l->sizeHint().width()), h);
    return l;
  };
  auto speed = [this](QWidget* parent, const char* name, int x, int y, int w, int h, Glyph glyph,
                      const char* hint, bool toggle = false) {
    auto* b = Add(new TSpeedButton(parent, name, glyph));
    b->setGeometry(x, y, w, h);
    if (hint) SetHint(b, QString::fromUtf8(hint));
    b->SetToggle(toggle);
    return b;
  };
  auto edit = [this](QWidget* parent, const char* name, int x, int y, int w, int h, const char* text) {
    auto* e = Add(new TEdit(parent, name));
    e->setGeometry(x, y, w, h);
    e->SetText(QString::fromUtf8(text));
    return e;
  };
  auto spin = [this](QWidget* parent, const char* name, int x, int y, int w, int h, int min, int max, int value) {
    auto* s = Add(new TSpinEdit(parent, name));
    s->setGeometry(x, y, w, h);
    s->SetRange(min, max);
    s->SetValue(value);
    return s;
  };
  auto combo = [this](QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* c = Add(new TComboBox(parent, name));
    c->setGeometry(x, y, w, h);
    return c;
  };
  auto check = [this](QWidget* parent, const char* name, int x, int y, int w, int h, const char* caption,
                      bool checked, bool wrap = false) {
    auto* c = Add(new TCheckBox(parent, name, QString::fromUtf8(caption)));
    c->setGeometry(x, y, w, h);
    c->SetWordWrap(wrap);
    c->SetChecked(checked);
    return c;
  };
  auto button = [this](QWidget* parent, const char* name, int x, int y, int w, int h, const char* caption) {
    auto* b = Add(new TButton(parent, name, QString::fromUtf8(caption)));
    b->setGeometry(x, y, w, h);
    return b;
  };
  auto shape = [this](QWidget* parent, const char* name, int x, int y, int w, int h, TColor colour) {
    auto* s = Add(new TColourShape(parent, name));
    s->setGeometry(x, y, w, h);
    s->SetBrushColour(colour);
    return s;
  };
  auto panel = [this](const char* name, int x, int y, int w, int h, int tag) {
    auto* p = Add(new TPanel(Client, name));
    p->setGeometry(x, y, w, h);
    p->SetTag(tag);
    return p;
  };
  auto readOnlyLook = [](TEdit* e) {
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    e->setPalette(pal);
  };

  // Selection strip.
  Label4 = label(Client, "Label4", 0, 0, 93, 13, "Список анимаций:");
  Label5 = label(Client, "Label5", 154, 1, 80, 13, "Список оружия:");
  Label26 = label(Client, "Label26", 273, 1, 28, 13, "Кадр:");
  cbAnimations = combo(Client, "cbAnimations", 0, 16, 137, 21);
  cbWeapons = combo(Client, "cbWeapons", 144, 16, 122, 21);
  seFrame = spin(Client, "seFrame", 265, 16, 40, 22, 0, 1, 0);

  // [1] Model.
  pModel = panel("pModel", 0, 40, 305, 209, 1);
  Label9 = label(pModel, "Label9", 1, 1, 65, 13, "[1] Модель", true);
  sbMOpen = speed(pModel, "sbMOpen", 1, 17, 22, 22, Glyph::Open, "Открыть");
  sbMSave = speed(pModel, "sbMSave", 25, 17, 23, 22, Glyph::Save, "Сохранить");
  sbMNew = speed(pModel, "sbMNew", 49, 17, 23, 22, Glyph::New, "Создать новую");
  sbSaveQVPAK = speed(pModel, "sbSaveQVPAK", 73, 17, 23, 22, Glyph::Pack, "Сохранить в архив QVPAK");
  Label10 = label(pModel, "Label10", 1, 41, 50, 13, "Название");
  Label11 = label(pModel, "Label11", 153, 41, 30, 13, "Автор");
  edMName = edit(pModel, "edMName", 1, 57, 144, 21, "edMName");
  edMAuthor = edit(pModel, "edMAuthor", 153, 57, 145, 21, "edMAuthor");
  Label12 = label(pModel, "Label12", 1, 81, 50, 13, "Описание");
  edMDescription = edit(pModel, "edMDescription", 1, 101, 296, 21, "edMDescription");
  Label13 = label(pModel, "Label13", 1, 125, 37, 13, "Версия");
  edMVersion = edit(pModel, "edMVersion", 1, 141, 145, 21, "edMVersion");
  edMVersion->setReadOnly(true);
  readOnlyLook(edMVersion);
  Label14 = label(pModel, "Label14", 1, 165, 64, 13, "Точка флага");
  Label15 = label(pModel, "Label15", 153, 165, 99, 13, "Поворот флага (в °)");
  seMFlagX = spin(pModel, "seMFlagX", 1, 180, 57, 22, 0, 63, 0);
  seMFlagY = spin(pModel, "seMFlagY", 57, 180, 57, 22, 0, 0, 0);
  sbFlagPick = speed(pModel, "sbFlagPick", 113, 180, 23, 22, Glyph::Pick, "Указать точку вручную", true);
  seFlagAngle = spin(pModel, "seFlagAngle", 153, 180, 145, 22, -360, 360, 0);

  // [2] Animation properties.
  pAnim = panel("pAnim", 0, 256, 305, 145, 1);
  Label3 = label(pAnim, "Label3", 8, 8, 138, 13, "[2] Свойства анимации", true);
  Label22 = label(pAnim, "Label22", 8, 24, 70, 13, "Изображение");
  Label23 = label(pAnim, "Label23", 160, 24, 36, 13, "Маска:");
  edAnimFile = edit(pAnim, "edAnimFile", 8, 40, 121, 21, "edAnimFile");
  sbAnimFileOpen = speed(pAnim, "sbAnimFileOpen", 130, 40, 23, 22, Glyph::Open, "Открыть");
  edAnimMask = edit(pAnim, "edAnimMask", 160, 40, 121, 21, "edAnimMask");
  sbAnimMaskOpen = speed(pAnim, "sbAnimMaskOpen", 282, 40, 23, 22, Glyph::Open, "Открыть");
  Label24 = label(pAnim, "Label24", 7, 64, 74, 13, "Число кадров:");
  edAnimFrames = edit(pAnim, "edAnimFrames", 8, 80, 121, 21, "edAnimFrames");
  edAnimFrames->setEnabled(false);
  readOnlyLook(edAnimFrames);
  Label25 = label(pAnim, "Label25", 5, 104, 140, 13, "Задержка, 1 ед. = 1/60 сек.");
  cbBackAnim = check(pAnim, "cbBackAnim", 168, 104, 129, 33, "Нестандартный порядок анимации", false, true);
  SetHint(cbBackAnim, QString::fromUtf8("Стандартный порядок: 1 кадр .. N кадр. Нестандартный: 1 кадр ... N кадр ... 1 кадр"));
  seAnimDelay = spin(pAnim, "seAnimDelay", 8, 120, 73, 22, 1, 60, 1);
  lbAnimDelay = label(pAnim, "lbAnimDelay", 88, 120, 57, 20, "= 0 мс.");
  {
    // 12 pt bold in the design; 14 pixels keep "= 1000 мс." clear of the check box beside it.
    QFont f = lbAnimDelay->font();
    f.setBold(true);
    f.setPixelSize(14);
    lbAnimDelay->setFont(f);
    lbAnimDelay->resize(std::max(57, lbAnimDelay->sizeHint().width()), 20);
  }

  // [3] Rendering.
  pRenderOpts = panel("pRenderOpts", 0, 408, 305, 121, 1);
  Label2 = label(pRenderOpts, "Label2", 8, 4, 83, 13, "[3] Рендеринг", true);
  sbAnimOnOff = speed(pRenderOpts, "sbAnimOnOff", 4, 17, 23, 22, Glyph::Play, "Анимация вкл/выкл", true);
  sbZoom = speed(pRenderOpts, "sbZoom", 28, 17, 23, 22, Glyph::Zoom, "Зум вкл/выкл", true);
  sbOpenBgPicture = speed(pRenderOpts, "sbOpenBgPicture", 236, 17, 23, 22, Glyph::Open, "Открыть");
  cbBgOnOff = check(pRenderOpts, "cbBgOnOff", 82, 22, 137, 17, "Фоновое изображение", false);
  Label1 = label(pRenderOpts, "Label1", 1, 42, 26, 13, "Зум=");
  cbShowWeapon = check(pRenderOpts, "cbShowWeapon", 82, 46, 145, 17, "Показывать оружие", true);
  seZoom = spin(pRenderOpts, "seZoom", 2, 57, 49, 22, 1, 8, 2);
  cbClip = check(pRenderOpts, "cbClip", 82, 62, 137, 25, "Фиксированный размер (64х64)", true, true);
  btnBg = button(pRenderOpts, "btnBg", 2, 94, 119, 25, "Цвет фона");
  shaBg = shape(pRenderOpts, "shaBg", 122, 94, 25, 25, kFuchsia);
  btnPlayerColor = button(pRenderOpts, "btnPlayerColor", 146, 94, 127, 25, "Цвет игрока");
  shaPlayer = shape(pRenderOpts, "shaPlayer", 274, 94, 25, 25, 0);

  // [4] Weapon point, with the preview.
  pSprite = panel("pSprite", 0, 536, 153, 114, 1);
  Label27 = label(pSprite, "Label27", 9, 1, 143, 13, "[4] Координаты оружия:", true);
  seWeapX = spin(pSprite, "seWeapX", 1, 16, 57, 22, 0, 63, 0);
  seWeapY = spin(pSprite, "seWeapY", 57, 16, 57, 22, 0, 0, 0);
  sbWeapPick = speed(pSprite, "sbWeapPick", 115, 16, 23, 22, Glyph::Pick, "Указать точку вручную", true);
  sbWeapPick->SetDown(true);
  ScrollBox2 = Add(new TScrollBox(pSprite, "ScrollBox2"));
  ScrollBox2->setGeometry(2, 45, 68, 68);
  Image = Add(new TPreviewImage(nullptr, "Image"));
  Image->setGeometry(0, 0, 64, 64);
  ScrollBox2->SetContent(Image);

  // [5] Gibs.
  pGibs = panel("pGibs", 312, 40, 301, 168, 2);
  Label18 = label(pGibs, "Label18", 6, 1, 55, 13, "[5] Куски", true);
  ScrollBox1 = Add(new TScrollBox(pGibs, "ScrollBox1"));
  ScrollBox1->setGeometry(3, 17, 85, 53);
  iGibs = Add(new TPreviewImage(nullptr, "iGibs"));
  iGibs->setGeometry(0, 0, 81, 49);
  iGibs->SetAutoSize(true);
  ScrollBox1->SetContent(iGibs);
  Label19 = label(pGibs, "Label19", 6, 89, 70, 13, "Изображение");
  Label20 = label(pGibs, "Label20", 155, 89, 33, 13, "Маска");
  edGibsFile = edit(pGibs, "edGibsFile", 3, 105, 121, 21, "edGibsFile");
  sbGibsFileOpen = speed(pGibs, "sbGibsFileOpen", 125, 105, 23, 22, Glyph::Open, "Открыть");
  edGibsMask = edit(pGibs, "edGibsMask", 155, 105, 121, 21, "edGibsFile");
  sbGibsMaskOpen = speed(pGibs, "sbGibsMaskOpen", 277, 105, 23, 22, Glyph::Open, "Открыть");
  Label21 = label(pGibs, "Label21", 1, 129, 59, 13, "Количество");
  cbGibsOnce = check(pGibs, "cbGibsOnce", 155, 129, 121, 17, "Уникальный кусок", false);
  seGibsCount = spin(pGibs, "seGibsCount", 3, 145, 121, 22, 1, 100, 1);
  edGibsOnce = edit(pGibs, "edGibsOnce", 155, 145, 121, 21, "edGibsOnce");
  edGibsOnce->setEnabled(false);

  // [6] Sounds.
  pSounds = panel("pSounds", 312, 216, 305, 193, 2);
  Label6 = label(pSounds, "Label6", 9, 1, 112, 13, "[6] Список звуков:", true);
  sbAddPain = speed(pSounds, "sbAddPain", 1, 24, 23, 22, Glyph::Add, nullptr);
  sbAddDie = speed(pSounds, "sbAddDie", 153, 24, 23, 22, Glyph::Add, "Добавить звук");
  Label7 = label(pSounds, "Label7", 25, 25, 77, 13, "Ранение (PAIN)");
  Label16 = label(pSounds, "Label16", 177, 25, 65, 13, "Смерть (DIE)");
  lbPain = Add(new TListBox(pSounds, "lbPain"));
  lbPain->setGeometry(1, 45, 144, 81);
  lbDie = Add(new TListBox(pSounds, "lbDie"));
  lbDie->setGeometry(152, 45, 146, 81);
  sbPainOpen = speed(pSounds, "sbPainOpen", 121, 128, 23, 22, Glyph::Open, "Открыть");
  sbDieOpen = speed(pSounds, "sbDieOpen", 273, 128, 23, 22, Glyph::Open, "Открыть");
  edPainName = edit(pSounds, "edPainName", 1, 129, 120, 21, "");
  edDieName = edit(pSounds, "edDieName", 152, 129, 122, 21, "");
  Label8 = label(pSounds, "Label8", 1, 153, 74, 13, "Уровень боли:");
  Label17 = label(pSounds, "Label17", 153, 153, 87, 13, "Уровень смерти:");
  cbPainLevel = combo(pSounds, "cbPainLevel", 1, 169, 144, 21);
  cbDieLevel = combo(pSounds, "cbDieLevel", 152, 169, 146, 21);

  // The file dialogs of the design.
  odTGA = {"odTGA", "TGA|*.tga", "*.tga", {}};
  odTXT = {"odTXT", "TXT|*.txt", "*.txt", {}};
  sdTXT = {"sdTXT", "TXT|*.txt", "*.txt", {}};
  odWAV = {"odWAV", "WAV|*.wav", "*.wav", {}};
  opd = {"opd", "JPG, BMP, TGA|*.jpg;*.jpeg;*.bmp;*.tga|All|*.*", "", {}};
  sdQVPAK = {"sdQVPAK", "QVPAK (*.wad)|*.wad", "*.wad", {}};
}

void TForm1::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");
  auto item = [this](QMenu* menu, const char* name, const char* caption, QKeySequence shortcut,
                     std::function<void()> handler) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(name);
    a->setShortcut(shortcut);
    // Shortcuts work wherever the focus is in the window; a menu command does not take the focus.
    a->setShortcutContext(Qt::WindowShortcut);
    if (handler) connect(a, &QAction::triggered, this, [handler] { RunEvent(handler); });
    return a;
  };
  N1 = bar->addMenu(QString::fromUtf8("Модель"));
  N1->setObjectName("N1");
  N1->menuAction()->setObjectName("N1");
  N3 = item(N1, "N3", "Новая", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { sbMNewClick(); });
  N4 = item(N1, "N4", "Открыть", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { sbMOpenClick(); });
  N2 = item(N1, "N2", "Сохранить", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { sbMSaveClick(); });
  N5 = item(N1, "N5", "Сохранить и запаковать", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S),
            [this] { sbSaveQVPAKClick(); });
  N6 = N1->addSeparator();
  N6->setObjectName("N6");
  N6->setText("-");
  N7 = item(N1, "N7", "Выход", QKeySequence(Qt::ALT | Qt::Key_X), [this] { N7Click(); });

  N8 = bar->addMenu(QString::fromUtf8("Панели"));
  N8->setObjectName("N8");
  N8->menuAction()->setObjectName("N8");
  auto panelItem = [&](const char* name, const char* caption, int key, int tag) {
    QAction* a = item(N8, name, caption, QKeySequence(Qt::CTRL | key), nullptr);
    a->setCheckable(true);  // the check mark toggles itself
    a->setChecked(true);
    a->setData(tag);
    connect(a, &QAction::triggered, this, [this, a] { RunEvent([this, a] { N9Click(a); }); });
    return a;
  };
  N9 = panelItem("N9", "Модель", Qt::Key_1, 1);
  N10 = panelItem("N10", "Свойства анимации", Qt::Key_2, 2);
  N11 = panelItem("N11", "Свойства рендеринга", Qt::Key_3, 3);
  N12 = panelItem("N12", "Позиционирование оружия", Qt::Key_4, 4);
  N14 = panelItem("N14", "Звуки", Qt::Key_5, 6);
  N13 = panelItem("N13", "Куски", Qt::Key_6, 5);

  N15 = bar->addAction("?");
  N15->setObjectName("N15");
  connect(N15, &QAction::triggered, this, [this] { RunEvent([this] { N15Click(); }); });
}

void TForm1::BindEvents() {
  cbAnimations->OnChange = [this] { cbAnimationsChange(); };
  cbWeapons->OnChange = [this] { cbWeaponsChange(); };
  seFrame->OnChange = [this] { seFrameChange(); };

  sbMOpen->OnClick = [this] { sbMOpenClick(); };
  sbMSave->OnClick = [this] { sbMSaveClick(); };
  sbMNew->OnClick = [this] { sbMNewClick(); };
  sbSaveQVPAK->OnClick = [this] { sbSaveQVPAKClick(); };
  edMName->OnExit = [this] { edMNameExit(); };
  edMAuthor->OnExit = [this] { edMAuthorExit(); };
  edMDescription->OnExit = [this] { edMDescriptionExit(); };
  seMFlagX->OnChange = [this] { seMFlagXChange(); };
  seMFlagY->OnChange = [this] { seMFlagYChange(); };
  seFlagAngle->OnChange = [this] { seFlagAngleChange(); };

  edAnimFile->OnExit = [this] { edAnimFileExit(); };
  edAnimFile->OnKeyPress = [this](QChar c) { edAnimFileKeyPress(c); };
  sbAnimFileOpen->OnClick = [this] { sbAnimFileOpenClick(); };
  edAnimMask->OnExit = [this] { edAnimMaskExit(); };
  edAnimMask->OnKeyPress = [this](QChar c) { edAnimMaskKeyPress(c); };
  sbAnimMaskOpen->OnClick = [this] { sbAnimMaskOpenClick(); };
  cbBackAnim->OnClick = [this] { cbBackAnimClick(); };
  cbBackAnim->OnExit = [this] { cbBackAnimExit(); };
  cbBackAnim->OnKeyPress = [this](QChar c) { cbBackAnimKeyPress(c); };
  seAnimDelay->OnChange = [this] { seAnimDelayChange(); };

  sbAnimOnOff->OnClick = [this] { sbAnimOnOffClick(); };
  sbZoom->OnClick = [this] { sbZoomClick(); };
  sbOpenBgPicture->OnClick = [this] { sbOpenBgPictureClick(); };
  cbBgOnOff->OnClick = [this] { cbBgOnOffClick(); };
  cbBgOnOff->OnExit = [this] { cbBgOnOffExit(); };
  cbBgOnOff->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) { cbBgOnOffKeyDown(k, m); };
  cbShowWeapon->OnClick = [this] { cbShowWeaponClick(); };
  cbShowWeapon->OnExit = [this] { cbShowWeaponExit(); };
  cbShowWeapon->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) { cbShowWeaponKeyDown(k, m); };
  seZoom->OnChange = [this] { seZoomChange(); };
  cbClip->OnClick = [this] { cbClipClick(); };
  cbClip->OnExit = [this] { cbClipExit(); };
  cbClip->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) { cbClipKeyDown(k, m); };
  btnBg->OnClick = [this] { btnBgClick(); };
  shaBg->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) { shaBgMouseDown(b, m, x, y); };
  btnPlayerColor->OnClick = [this] { btnPlayerColorClick(); };
  shaPlayer->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    shaPlayerMouseDown(b, m, x, y);
  };

  seWeapX->OnChange = [this] { seWeapXChange(); };
  seWeapY->OnChange = [this] { seWeapYChange(); };
  ScrollBox2->OnClick = [this] { ScrollBox2Click(); };
  Image->OnClick = [this] { ScrollBox2Click(); };
  Image->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) { ImageMouseDown(b, m, x, y); };
  Image->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) { ImageMouseUp(b, m, x, y); };

  edGibsFile->OnExit = [this] { edGibsFileExit(); };
  sbGibsFileOpen->OnClick = [this] { sbGibsFileOpenClick(); };
  edGibsMask->OnExit = [this] { edGibsMaskExit(); };
  sbGibsMaskOpen->OnClick = [this] { sbGibsMaskOpenClick(); };
  cbGibsOnce->OnClick = [this] { cbGibsOnceClick(); };
  cbGibsOnce->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) { cbGibsOnceKeyDown(k, m); };
  seGibsCount->OnChange = [this] { seGibsCountChange(); };
  seGibsCount->OnExit = [this] { seGibsCountExit(); };
  edGibsOnce->OnExit = [this] { edGibsOnceExit(); };

  sbAddPain->OnClick = [this] { sbAddPainClick(); };
  sbAddDie->OnClick = [this] { sbAddDieClick(); };
  lbPain->OnClick = [this] { lbPainClick(); };
  lbPain->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) { lbPainKeyDown(k, m); };
  lbDie->OnClick = [this] { lbDieClick(); };
  lbDie->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) { lbDieKeyDown(k, m); };
  sbPainOpen->OnClick = [this] { sbPainOpenClick(); };
  sbDieOpen->OnClick = [this] { sbDieOpenClick(); };
  edPainName->OnExit = [this] { edPainNameExit(); };
  edPainName->OnKeyPress = [this](QChar c) { edPainNameKeyPress(c); };
  edDieName->OnExit = [this] { edDieNameExit(); };
  edDieName->OnKeyPress = [this](QChar c) { edDieNameKeyPress(c); };
  cbPainLevel->OnChange = [this] { cbPainLevelChange(); };
  cbDieLevel->OnChange = [this] { cbDieLevelChange(); };
}

// ---------------------------------------------------------------------------------------------
// Start-up

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) RunEvent([this] { FormShow(); });
}

void TForm1::FormShow() {
  // Only the first show initialises; later shows of the window do nothing.
  if (showHandled_) return;
  showHandled_ = true;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }
  FormCreate();
}

void TForm1::FormCreate() {
  if (!progress_ || initialised_) return;
  initialised_ = true;
  random_.seed(static_cast<std::mt19937::result_type>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));

  PreviewCanvas = Canvas(kFrameSide, kFrameSide, kFuchsia);
  Image->SetCanvas(&PreviewCanvas);
  GibsCanvas = Canvas(32, 32, kFuchsia);
  iGibs->SetCanvas(&GibsCanvas);
  GibsImage.Clear();
  GibsMaskImage.Clear();
  BackgroundPicture = Canvas();
  BackgroundImage.Clear();

  PanelList = {pModel, pAnim, pRenderOpts, pSprite, pGibs, pSounds};
  PanelHomes.clear();
  for (TPanel* p : PanelList) PanelHomes.push_back(p->pos());

  // The catalogue's sprites and the new model's pictures are all looked up in the same few folders.
  ScopedResolverCache folderListings;
  ReadCatalogueIntoWindow();
  cbAnimations->SetItemIndex(0);
  cbWeapons->SetItemIndex(0);
  SetDefaultModel();
  RedrawPreview();
}

void TForm1::ReadCatalogueIntoWindow() {
  ReadCatalogue(cataloguePath_, Catalogue, Stores, *progress_, random_);
  shaBg->SetBrushColour(Catalogue.BackgroundColour);
  shaPlayer->SetBrushColour(Catalogue.PlayerColour);
  cbAnimations->Clear();
  for (const AnimationKind& k : Catalogue.AnimationKinds) cbAnimations->AddItem(ToQt(k.Name));
  cbWeapons->Clear();
  for (const WeaponKind& k : Catalogue.WeaponKinds) cbWeapons->AddItem(ToQt(k.Name));
  cbDieLevel->Clear();
  for (const std::string& n : Catalogue.DieLevelNames) cbDieLevel->AddItem(ToQt(n));
  cbPainLevel->Clear();
  for (const std::string& n : Catalogue.PainLevelNames) cbPainLevel->AddItem(ToQt(n));
  ApplyInterfaceTexts();
}

void TForm1::ApplyInterfaceTexts() {
  auto replaced = [this](const QString& key, const QString& current) {
    // Component names are ASCII; the current text is CP1251-clean (the design's own texts).
    const std::string fallback = Utf8ToCp1251(current.toStdString()).value_or(current.toStdString());
    return ToQt(Catalogue.InterfaceText(key.toStdString(), fallback));
  };
  for (QWidget* control : components_) {
    const QString name = control->objectName();
    if (HasCaption(control)) {
      SetCaption(control, replaced(name, Caption(control)));
      if (auto* l = qobject_cast<TLabel*>(control)) l->resize(std::max(l->width(), l->sizeHint().width()), l->height());
    }
    if (!Hint(control).isEmpty()) SetHint(control, replaced(name + "/hint", Hint(control)));
  }
  auto replaceItem = [&](QAction* a) {
    const QString current = a->isSeparator() ? QString("-") : a->text();
    const QString text = replaced(a->objectName(), current);
    if (a->isSeparator() && text != "-") a->setSeparator(false);
    if (!a->isSeparator()) a->setText(text);
  };
  for (QAction* top : menuBar()->actions()) {
    replaceItem(top);
    if (QMenu* sub = top->menu())
      for (QAction* a : sub->actions()) replaceItem(a);
  }
}

void TForm1::SetDefaultModel() {
  SetDefaultModelData(Model, Catalogue);
  ModelToControls();
}

// ---------------------------------------------------------------------------------------------
// Text and files at the window's edge

QString TForm1::ToQt(const std::string& cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }

std::optional<std::string> TForm1::FromQt(const QString& text) {
  if (auto bytes = Utf8ToCp1251(text.toStdString())) return bytes;
  dialogs_->ShowMessage(QString::fromUtf8("Текст «%1» содержит символы, которых нет в кодировке Windows-1251. "
                                          "Он не принят.")
                            .arg(text));
  return std::nullopt;
}

std::optional<std::string> TForm1::ChooseFile(FileDialogSpec& dialog, bool save) {
  std::optional<QString> chosen = save ? dialogs_->SaveFile(dialog) : dialogs_->OpenFile(dialog);
  if (!chosen || chosen->isEmpty()) return std::nullopt;
  const QString path = ui::ApplyDefaultExtension(*chosen, dialog.DefaultExt);
  auto bytes = Utf8ToCp1251(path.toStdString());
  if (!bytes) {
    dialogs_->ShowMessage(QString::fromUtf8("Путь «%1» содержит символы, которых нет в кодировке Windows-1251. "
                                            "Выберите файл с другим именем.")
                              .arg(path));
    return std::nullopt;
  }
  dialog.FileName = path;
  return bytes;
}

void TForm1::StoreEditText(TEdit* edit, std::string& field) {
  if (auto text = FromQt(edit->Text())) {
    field = *text;
  } else {
    edit->SetText(ToQt(field));  // refused: the edit shows what the model still holds
  }
}

void TForm1::LoadModelImage(TTGAFile& store, const std::string& name) {
  if (!store.LoadFromFile(name)) store.LoadFromFile(ModelFolder + name);
}

// ---------------------------------------------------------------------------------------------
// Preview

void TForm1::RedrawPreview() {
  PreviewSettings settings;
  settings.BackgroundColour = shaBg->BrushColour();
  settings.PlayerColour = shaPlayer->BrushColour();
  settings.BackgroundOn = cbBgOnOff->Checked();
  settings.ShowWeapon = cbShowWeapon->Checked();
  settings.Clip = cbClip->Checked();
  settings.SelectedAnimation = cbAnimations->ItemIndex();
  settings.SelectedWeapon = cbWeapons->ItemIndex();
  const PreviewPictures pictures{Stores, GibsImage, GibsMaskImage, BackgroundImage, BackgroundPicture};
  const bool framed = ComposePreview(Catalogue, Model, pictures, settings, Preview, PreviewCanvas, GibsCanvas);
  if (framed) {
    const int zoom = sbZoom->Down() ? Preview.ZoomFactor : 1;
    Image->resize(PreviewCanvas.Width() * zoom, PreviewCanvas.Height() * zoom);
  }
  ShowPreviewSizes();
  Image->Refresh();
  iGibs->Refresh();
}

void TForm1::ShowPreviewSizes() {
  // The box is the image plus its frame; a preview larger than the screen leaves scroll bars.
  int capW = kMinPreviewBoxCap, capH = kMinPreviewBoxCap;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    const QPoint boxInClient = pSprite->pos() + ScrollBox2->pos();
    const int chromeH = menuBar()->sizeHint().height() + (frameGeometry().height() - geometry().height());
    capW = std::max(capW, area.width() - boxInClient.x() - 16);
    capH = std::max(capH, area.height() - boxInClient.y() - chromeH - 16);
  }
  const QSize box(std::min(Image->width() + kBoxFrame, capW), std::min(Image->height() + kBoxFrame, capH));
  const QSize gibsBox(std::min(iGibs->width() + kBoxFrame, kGibsBoxMaxWidth),
                      std::min(iGibs->height() + kBoxFrame, kGibsBoxMaxHeight));
  if (ScrollBox2->size() == box && ScrollBox1->size() == gibsBox) return;
  ScrollBox2->resize(box);
  ScrollBox1->resize(gibsBox);
  pSprite->FitToChildren(1);
  pGibs->FitToChildren(1);
  FitToPanels();
}

void TForm1::FitToPanels() {
  int right = 0, bottom = 0;
  for (TPanel* p : {pModel, pAnim, pRenderOpts, pSprite, pGibs, pSounds}) {
    if (p->isHidden()) continue;
    right = std::max(right, p->x() + p->width());
    bottom = std::max(bottom, p->y() + p->height());
  }
  // The selection strip stays, whatever panels are shown.
  right = std::max(right, seFrame->x() + seFrame->width());
  bottom = std::max(bottom, seFrame->y() + seFrame->height());
  Client->setFixedSize(right, bottom);
  // The window is the client area under the menu bar; the user does not resize it.
  setFixedSize(right, bottom + menuBar()->heightForWidth(right));
}

void TForm1::ShowCurrentPoint() {
  if (const TPoint* p = CurrentPoint(Model, Preview)) {
    GuardScope guard(Preview.UpdatingControls);
    seWeapX->SetValue(p->X);
    seWeapY->SetValue(p->Y);
  }
}

// ---------------------------------------------------------------------------------------------
// Selection, frames and playback

void TForm1::cbAnimationsChange() {
  if (Preview.UpdatingControls) return;
  Preview.CurrentAnimation = cbAnimations->ItemIndex();
  TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a) {
    seFrame->SetMaxValue(0);
    return;
  }
  {
    GuardScope guard(Preview.UpdatingControls);
    seFrame->SetMaxValue(EffectiveFrames(*a) - 1);
    edAnimFile->SetText(ToQt(a->Resource));
    edAnimMask->SetText(ToQt(a->Mask));
    edAnimFrames->SetText(QString::number(a->Frames));
    StopPlayback();
    seAnimDelay->SetValue(a->WaitCount);
    lbAnimDelay->SetCaption(QString::fromUtf8("= %1 мс.").arg(DelayMilliseconds(a->WaitCount)));
    lbAnimDelay->resize(std::max(57, lbAnimDelay->sizeHint().width()), lbAnimDelay->height());
    // Raises cbBackAnimClick when the state changes, which stores 1 or 0 despite the guard.
    cbBackAnim->SetChecked(a->BackAnim == 1);
  }
  Preview.CurrentFrame = 0;  // seFrame keeps the number it shows
  cbWeaponsChange();
}

void TForm1::cbWeaponsChange() {
  if (Preview.UpdatingControls) return;
  Preview.CurrentWeapon = cbWeapons->ItemIndex();
  if (Preview.CurrentWeapon < 0) return;
  ShowCurrentPoint();
  RedrawPreview();
}

void TForm1::StopPlayback() {
  edAnimFile->setEnabled(true);
  edAnimMask->setEnabled(true);
  sbAnimOnOff->SetDown(false);
  Timer->stop();
  for (QWidget* w : std::initializer_list<QWidget*>{seAnimDelay, cbBackAnim, seFrame, seWeapX, seWeapY, sbWeapPick})
    w->setEnabled(true);
  // The point edits follow the frame now shown, so that editing them changes what the user sees.
  ShowCurrentPoint();
}

void TForm1::sbAnimOnOffClick() {
  if (!sbAnimOnOff->Down()) {
    StopPlayback();
    return;
  }
  edAnimFile->setEnabled(false);
  edAnimMask->setEnabled(false);
  Timer->start();
  for (QWidget* w : std::initializer_list<QWidget*>{seAnimDelay, cbBackAnim, seFrame, seWeapX, seWeapY, sbWeapPick})
    w->setEnabled(false);
}

void TForm1::TimerTimer() {
  const TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a || Preview.CurrentWeapon < 0) return;
  if (!PlaybackTick(Preview, *a)) return;
  {
    GuardScope guard(Preview.UpdatingControls);
    seFrame->SetMaxValue(EffectiveFrames(*a));
    seFrame->SetValue(Preview.CurrentFrame);
  }
  RedrawPreview();
}

void TForm1::seFrameChange() {
  if (Preview.UpdatingControls) return;
  const TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a || Preview.CurrentWeapon < 0) return;
  {
    GuardScope guard(Preview.UpdatingControls);
    const int last = EffectiveFrames(*a) - 1;
    seFrame->SetMaxValue(last);
    // A negative number typed in is taken as frame 0, as one beyond the end is taken as the last.
    const int typed = seFrame->Value();
    if (typed > last || typed < 0) seFrame->SetValue(ClampFrame(typed, *a));
    Preview.CurrentFrame = ClampFrame(seFrame->Value(), *a);
    if (const TPoint* p = CurrentPoint(Model, Preview)) {
      seWeapX->SetValue(p->X);
      seWeapY->SetValue(p->Y);
    }
  }
  RedrawPreview();
}

void TForm1::seWeapXChange() {
  if (Preview.UpdatingControls) return;
  TPoint* p = CurrentPoint(Model, Preview);
  if (!p) return;
  p->X = seWeapX->Value();
  RedrawPreview();
}

void TForm1::seWeapYChange() {
  if (Preview.UpdatingControls) return;
  TPoint* p = CurrentPoint(Model, Preview);
  if (!p) return;
  p->Y = seWeapY->Value();
  RedrawPreview();
}

void TForm1::sbZoomClick() {
  // The factor is also the divisor of mouse positions: a typed 0 or a huge value is kept in range.
  Preview.ZoomFactor = sbZoom->Down() ? seZoom->Clamp(seZoom->Value()) : 1;
  RedrawPreview();
}

void TForm1::seZoomChange() {
  if (sbZoom->Down()) Preview.ZoomFactor = seZoom->Clamp(seZoom->Value());
  RedrawPreview();
}

// ---------------------------------------------------------------------------------------------
// Model commands

void TForm1::ModelToControls() {
  IProgress& progress = progress_ ? *progress_ : static_cast<IProgress&>(noProgress_);
  GuardScope guard(Preview.UpdatingControls);
  // Every picture is tried by its own name and then in ModelFolder: the same folders each time.
  ScopedResolverCache folderListings;
  const int A = static_cast<int>(Catalogue.AnimationKinds.size());
  progress.StartProgress(2 * A + 2);

  edMName->SetText(ToQt(Model.Name));
  edMAuthor->SetText(ToQt(Model.Author));
  edMDescription->SetText(ToQt(Model.Description));
  edMVersion->SetText(QString::number(Model.Version));
  seMFlagX->SetValue(Model.FlagPoint.X);
  seMFlagY->SetValue(Model.FlagPoint.Y);
  seFlagAngle->SetValue(Model.FlagAngle);

  // A list read from a file may be shorter than its count: only entries that exist are listed.
  auto fillSounds = [](TListBox* list, const std::vector<TSoundRec>& sounds, int count) {
    list->Clear();
    const int n = std::min<int>(count, static_cast<int>(sounds.size()));
    for (int i = 0; i < n; ++i) list->AddItem(ToQt(sounds[i].FileName) + ':' + QString::number(sounds[i].Level));
    list->SetItemIndex(-1);
  };
  fillSounds(lbPain, Model.PainSounds, Model.PainCount);
  fillSounds(lbDie, Model.DieSounds, Model.DieCount);

  edGibsFile->SetText(ToQt(Model.GibsResource));
  LoadModelImage(GibsImage, Model.GibsResource);
  progress.StepProgress();
  edGibsMask->SetText(ToQt(Model.GibsMask));
  LoadModelImage(GibsMaskImage, Model.GibsMask);
  progress.StepProgress();

  seGibsCount->SetValue(Model.GibsCount);
  edGibsOnce->SetText(QString::number(Model.GibsOnce));
  const bool once = Model.GibsOnce != -1;
  cbGibsOnce->SetChecked(once);
  edGibsOnce->setEnabled(once);

  cbAnimations->SetItemIndex(0);
  for (int i = 0; i < A; ++i) {
    const TModelAnimation* a = i < static_cast<int>(Model.Animations.size()) ? &Model.Animations[i] : nullptr;
    if (a) LoadModelImage(Stores.AnimationSheets[i], a->Resource);
    progress.StepProgress();
    if (a) LoadModelImage(Stores.AnimationMasks[i], a->Mask);
    progress.StepProgress();
  }
  cbWeapons->SetItemIndex(0);
  sbAnimOnOff->SetDown(false);
  sbFlagPick->SetDown(false);
  sbWeapPick->SetDown(false);

  Preview.UpdatingControls = false;
  cbAnimationsChange();
}

void TForm1::sbMNewClick() {
  StopPlayback();
  // The sound lists are rebuilt: a remembered line could lie beyond the new ones.
  Preview.SelectedPain = -1;
  Preview.SelectedDie = -1;
  SetDefaultModel();
  RedrawPreview();
}

void TForm1::sbMOpenClick() {
  const std::optional<std::string> path = ChooseFile(odTXT, false);
  if (!path) return;
  ModelFolder = FolderPart(*path);
  ReadModelDescription(*path, Catalogue, Model, progress_ ? *progress_ : static_cast<IProgress&>(noProgress_));
  StopPlayback();
  Preview.SelectedPain = -1;
  Preview.SelectedDie = -1;
  ModelToControls();
  RedrawPreview();
}

void TForm1::sbMSaveClick() {
  const std::optional<std::string> path = ChooseFile(sdTXT, true);
  if (!path) return;
  WriteModelDescription(*path, Catalogue, Model);
}

void TForm1::sbSaveQVPAKClick() {
  sbMSaveClick();  // a failed write ends packing here, through the exception
  const std::optional<std::string> archive = ChooseFile(sdQVPAK, true);
  if (!archive) return;
  // The description file packed is the one the save dialog holds: the last one saved, if any.
  const std::string description = Utf8ToCp1251(sdTXT.FileName.toStdString()).value_or(std::string());
  PackModel(description, ModelFolder, Catalogue, Model, *archive);
}

// ---------------------------------------------------------------------------------------------
// Model header

void TForm1::edMNameExit() { StoreEditText(edMName, Model.Name); }
void TForm1::edMAuthorExit() { StoreEditText(edMAuthor, Model.Author); }
void TForm1::edMDescriptionExit() { StoreEditText(edMDescription, Model.Description); }

void TForm1::seMFlagXChange() {
  if (Preview.UpdatingControls) return;
  Model.FlagPoint.X = seMFlagX->Value();
  RedrawPreview();
}

void TForm1::seMFlagYChange() {
  if (Preview.UpdatingControls) return;
  Model.FlagPoint.Y = seMFlagY->Value();
  RedrawPreview();
}

void TForm1::seFlagAngleChange() {
  if (Preview.UpdatingControls) return;
  // The arrows wrap the angle: down from 0 to 359, up from 359 through 360 to 0. The nested
  // change event stores the new value first; this call then stores the same.
  const int value = seFlagAngle->Value();
  if (value == -1)
    seFlagAngle->SetValue(359);
  else if (value == -360 || value == 360)
    seFlagAngle->SetValue(0);
  Model.FlagAngle = seFlagAngle->Value();
}

// ---------------------------------------------------------------------------------------------
// Playback order of the animation (stored on a click, also when code changes the box).

void TForm1::cbBackAnimClick() {
  if (TModelAnimation* a = CurrentAnimation(Model, Preview)) a->BackAnim = cbBackAnim->Checked() ? 1 : 0;
}
void TForm1::cbBackAnimExit() { cbBackAnimClick(); }
void TForm1::cbBackAnimKeyPress(QChar) { cbBackAnimClick(); }

// ---------------------------------------------------------------------------------------------
// Window keys and the exit command.

void TForm1::keyPressEvent(QKeyEvent* event) {
  // The window sees keys only while no control holds the focus.
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus == this || focus == Client) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    RunEvent([this, key, modifiers] { FormKeyDown(key, modifiers); });
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TForm1::N7Click() { close(); }

// ---------------------------------------------------------------------------------------------
// Handlers of the pointing, background, animation-property, gibs, sounds and panels features.
// Their controls are in place; their behaviour is added with those features.

void TForm1::ScrollBox2Click() {}
void TForm1::ImageMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TForm1::ImageMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TForm1::FormKeyDown(int, Qt::KeyboardModifiers) {}
void TForm1::edAnimFileExit() {}
void TForm1::edAnimFileKeyPress(QChar) {}
void TForm1::sbAnimFileOpenClick() {}
void TForm1::edAnimMaskExit() {}
void TForm1::edAnimMaskKeyPress(QChar) {}
void TForm1::sbAnimMaskOpenClick() {}
void TForm1::seAnimDelayChange() {}
void TForm1::sbOpenBgPictureClick() {}
void TForm1::cbBgOnOffClick() {}
void TForm1::cbBgOnOffExit() {}
void TForm1::cbBgOnOffKeyDown(int, Qt::KeyboardModifiers) {}
void TForm1::cbShowWeaponClick() {}
void TForm1::cbShowWeaponExit() {}
void TForm1::cbShowWeaponKeyDown(int, Qt::KeyboardModifiers) {}
void TForm1::cbClipClick() {}
void TForm1::cbClipExit() {}
void TForm1::cbClipKeyDown(int, Qt::KeyboardModifiers) {}
void TForm1::btnBgClick() {}
void TForm1::shaBgMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TForm1::btnPlayerColorClick() {}
void TForm1::shaPlayerMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TForm1::edGibsFileExit() {}
void TForm1::sbGibsFileOpenClick() {}
void TForm1::edGibsMaskExit() {}
void TForm1::sbGibsMaskOpenClick() {}
void TForm1::cbGibsOnceClick() {}
void TForm1::cbGibsOnceKeyDown(int, Qt::KeyboardModifiers) {}
void TForm1::seGibsCountChange() {}
void TForm1::seGibsCountExit() {}
void TForm1::edGibsOnceExit() {}
void TForm1::sbAddPainClick() {}
void TForm1::sbAddDieClick() {}
void TForm1::lbPainClick() {}
void TForm1::lbPainKeyDown(int, Qt::KeyboardModifiers) {}
void TForm1::lbDieClick() {}
void TForm1::lbDieKeyDown(int, Qt::KeyboardModifiers) {}
void TForm1::sbPainOpenClick() {}
void TForm1::sbDieOpenClick() {}
void TForm1::edPainNameExit() {}
void TForm1::edPainNameKeyPress(QChar) {}
void TForm1::edDieNameExit() {}
void TForm1::edDieNameKeyPress(QChar) {}
void TForm1::cbPainLevelChange() {}
void TForm1::cbDieLevelChange() {}
void TForm1::N9Click(QAction*) {}
void TForm1::N15Click() {}
