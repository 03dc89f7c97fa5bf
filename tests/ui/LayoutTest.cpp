// Every control of the window is there under its name, in its container, at its designed place.
#include <gtest/gtest.h>

#include <map>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "ui/QtLanguage.h"
#include "ui/WindowFixture.h"
#include "ui/widgets/Texts.h"

namespace vesmer {
namespace {

// Starts the window and compares its control tree, menus and texts with tables of expected values,
// then checks how the catalogue's language reaches the window and Qt's own buttons. A Place row is
// turned into a lookup by object name, and the found widget's parent, position, size and text are
// compared with the row, so a renamed control fails as a missing one. Menu tables are compared
// entry by entry, in order. Each test starts its own window, but Qt's translation is shared by the
// whole process, so the language tests depend on the order in which windows start and languages
// are switched.
struct Place {
  const char* name;
  const char* parent;
  int x, y, w, h;
  const char* text;  // caption of labels, buttons and check boxes; hint of speed buttons; nullptr: none checked
};

// Labels size themselves to their caption: their width may grow past the design, never shrink.
const Place kPlaces[] = {
    {"Label4", "Client", 0, 0, 93, 13, "Список анимаций:"},
    {"Label5", "Client", 154, 1, 80, 13, "Список оружия:"},
    {"Label26", "Client", 273, 1, 28, 13, "Кадр:"},
    {"cbAnimations", "Client", 0, 16, 137, 21, nullptr},
    {"cbWeapons", "Client", 144, 16, 122, 21, nullptr},
    {"seFrame", "Client", 265, 16, 40, 22, nullptr},
    {"pModel", "Client", 0, 40, 305, 209, nullptr},
    {"pAnim", "Client", 0, 256, 305, 145, nullptr},
    {"pRenderOpts", "Client", 0, 408, 305, 121, nullptr},
    {"pSounds", "Client", 312, 216, 305, 193, nullptr},
    {"Label9", "pModel", 1, 1, 65, 13, "[1] Модель"},
    {"sbMOpen", "pModel", 1, 17, 22, 22, "Открыть"},
    {"sbMSave", "pModel", 25, 17, 23, 22, "Сохранить"},
    {"sbMNew", "pModel", 49, 17, 23, 22, "Создать новую"},
    {"sbSaveQVPAK", "pModel", 73, 17, 23, 22, "Сохранить в архив QVPAK"},
    {"Label10", "pModel", 1, 41, 50, 13, "Название"},
    {"Label11", "pModel", 153, 41, 30, 13, "Автор"},
    {"edMName", "pModel", 1, 57, 144, 21, nullptr},
    {"edMAuthor", "pModel", 153, 57, 145, 21, nullptr},
    {"Label12", "pModel", 1, 81, 50, 13, "Описание"},
    {"edMDescription", "pModel", 1, 101, 296, 21, nullptr},
    {"Label13", "pModel", 1, 125, 37, 13, "Версия"},
    {"edMVersion", "pModel", 1, 141, 145, 21, nullptr},
    {"Label14", "pModel", 1, 165, 64, 13, "Точка флага"},
    {"Label15", "pModel", 153, 165, 99, 13, "Поворот флага (в °)"},
    {"seMFlagX", "pModel", 1, 180, 57, 22, nullptr},
    {"seMFlagY", "pModel", 57, 180, 57, 22, nullptr},
    {"sbFlagPick", "pModel", 113, 180, 23, 22, "Указать точку вручную"},
    {"seFlagAngle", "pModel", 153, 180, 145, 22, nullptr},
    {"Label3", "pAnim", 8, 8, 138, 13, "[2] Свойства анимации"},
    {"Label22", "pAnim", 8, 24, 70, 13, "Изображение"},
    {"Label23", "pAnim", 160, 24, 36, 13, "Маска:"},
    {"edAnimFile", "pAnim", 8, 40, 121, 21, nullptr},
    {"sbAnimFileOpen", "pAnim", 130, 40, 23, 22, "Открыть"},
    {"edAnimMask", "pAnim", 160, 40, 121, 21, nullptr},
    {"sbAnimMaskOpen", "pAnim", 282, 40, 23, 22, "Открыть"},
    {"Label24", "pAnim", 7, 64, 74, 13, "Число кадров:"},
    {"edAnimFrames", "pAnim", 8, 80, 121, 21, nullptr},
    {"Label25", "pAnim", 5, 104, 140, 13, "Задержка, 1 ед. = 1/60 сек."},
    {"cbBackAnim", "pAnim", 168, 104, 129, 33, "Нестандартный порядок анимации"},
    {"seAnimDelay", "pAnim", 8, 120, 73, 22, nullptr},
    {"lbAnimDelay", "pAnim", 88, 120, 57, 20, nullptr},
    {"Label2", "pRenderOpts", 8, 4, 83, 13, "[3] Рендеринг"},
    {"sbAnimOnOff", "pRenderOpts", 4, 17, 23, 22, "Анимация вкл/выкл"},
    {"sbZoom", "pRenderOpts", 28, 17, 23, 22, "Зум вкл/выкл"},
    {"sbOpenBgPicture", "pRenderOpts", 236, 17, 23, 22, "Открыть"},
    {"cbBgOnOff", "pRenderOpts", 82, 22, 137, 17, "Фоновое изображение"},
    {"Label1", "pRenderOpts", 1, 42, 26, 13, "Зум="},
    {"cbShowWeapon", "pRenderOpts", 82, 46, 145, 17, "Показывать оружие"},
    {"seZoom", "pRenderOpts", 2, 57, 49, 22, nullptr},
    {"cbClip", "pRenderOpts", 82, 62, 137, 25, "Фиксированный размер (64х64)"},
    {"btnBg", "pRenderOpts", 2, 94, 119, 25, "Цвет фона"},
    {"shaBg", "pRenderOpts", 122, 94, 25, 25, nullptr},
    {"btnPlayerColor", "pRenderOpts", 146, 94, 127, 25, "Цвет игрока"},
    {"shaPlayer", "pRenderOpts", 274, 94, 25, 25, nullptr},
    {"Label27", "pSprite", 9, 1, 143, 13, "[4] Координаты оружия:"},
    {"seWeapX", "pSprite", 1, 16, 57, 22, nullptr},
    {"seWeapY", "pSprite", 57, 16, 57, 22, nullptr},
    {"sbWeapPick", "pSprite", 115, 16, 23, 22, "Указать точку вручную"},
    {"ScrollBox2", "pSprite", 2, 45, 68, 68, nullptr},
    {"Label18", "pGibs", 6, 1, 55, 13, "[5] Куски"},
    {"Label19", "pGibs", 6, 89, 70, 13, "Изображение"},
    {"Label20", "pGibs", 155, 89, 33, 13, "Маска"},
    {"edGibsFile", "pGibs", 3, 105, 121, 21, nullptr},
    {"sbGibsFileOpen", "pGibs", 125, 105, 23, 22, "Открыть"},
    {"edGibsMask", "pGibs", 155, 105, 121, 21, nullptr},
    {"sbGibsMaskOpen", "pGibs", 277, 105, 23, 22, "Открыть"},
    {"Label21", "pGibs", 1, 129, 59, 13, "Количество"},
    {"cbGibsOnce", "pGibs", 155, 129, 121, 17, "Уникальный кусок"},
    {"seGibsCount", "pGibs", 3, 145, 121, 22, nullptr},
    {"edGibsOnce", "pGibs", 155, 145, 121, 21, nullptr},
    {"Label6", "pSounds", 9, 1, 112, 13, "[6] Список звуков:"},
    {"sbAddPain", "pSounds", 1, 24, 23, 22, ""},
    {"sbAddDie", "pSounds", 153, 24, 23, 22, "Добавить звук"},
    {"Label7", "pSounds", 25, 25, 77, 13, "Ранение (PAIN)"},
    {"Label16", "pSounds", 177, 25, 65, 13, "Смерть (DIE)"},
    {"lbPain", "pSounds", 1, 45, 144, 81, nullptr},
    {"lbDie", "pSounds", 152, 45, 146, 81, nullptr},
    {"sbPainOpen", "pSounds", 121, 128, 23, 22, "Открыть"},
    {"sbDieOpen", "pSounds", 273, 128, 23, 22, "Открыть"},
    {"sbPainPlay", "pSounds", 122, 24, 23, 22, "Прослушать"},
    {"sbDiePlay", "pSounds", 275, 24, 23, 22, "Прослушать"},
    {"edPainName", "pSounds", 1, 129, 120, 21, nullptr},
    {"edDieName", "pSounds", 152, 129, 122, 21, nullptr},
    {"Label8", "pSounds", 1, 153, 74, 13, "Уровень боли:"},
    {"Label17", "pSounds", 153, 153, 87, 13, "Уровень смерти:"},
    {"cbPainLevel", "pSounds", 1, 169, 144, 21, nullptr},
    {"cbDieLevel", "pSounds", 152, 169, 146, 21, nullptr},
    {"pFrames", "Client", 312, 416, 305, 121, nullptr},
    {"Label28", "pFrames", 6, 1, 55, 13, "[7] Кадры"},
    {"ScrollBox3", "pFrames", 3, 17, 299, 103, nullptr},
};

// Positions are relative to the container in the row, so the parent check comes before them: the
// same x and y in another panel would be another place on the screen. A missing control ends the
// test at once, because the checks after it use the pointer; wrong values are collected row by
// row, with the control's name in the message.
TEST(Layout, EveryControlAtItsPlaceWithItsTexts) {
  testing::WindowFixture w;
  TForm1& f = w.Start();
  EXPECT_EQ(f.windowTitle(), "Kelvrane\" Model Editor v0.9");
  for (const Place& p : kPlaces) {
    auto* c = f.findChild<QWidget*>(p.name);
    ASSERT_NE(c, nullptr) << p.name;
    EXPECT_EQ(c->parentWidget()->objectName().toStdString(), p.parent) << p.name;
    EXPECT_EQ(c->pos(), QPoint(p.x, p.y)) << p.name;
    // Labels get the looser rule: Label4 may be 93 pixels wide or more but must be exactly 13
    // high, while other controls must match both numbers.
    const bool isLabel = qobject_cast<TLabel*>(c) != nullptr;
    if (isLabel) {
      EXPECT_GE(c->width(), p.w) << p.name;
      EXPECT_EQ(c->height(), p.h) << p.name;
    } else {
      EXPECT_EQ(c->size(), QSize(p.w, p.h)) << p.name;
    }
    // This tests the pointer, not the text: a row with nullptr skips the comparison, and any
    // string is compared in full.
    if (p.text) {
      const QString expected = QString::fromUtf8(p.text);
      // Speed buttons have their text in the tooltip, so Caption is not asked for them.
      if (qobject_cast<TSpeedButton*>(c))
        EXPECT_EQ(c->toolTip(), expected) << p.name;
      else
        EXPECT_EQ(Caption(c), expected) << p.name;
    }
  }
  // The panels sizing themselves to their contents and their column tags.
  EXPECT_EQ(f.PointPanel().pSprite->pos(), QPoint(0, 536));
  // The size follows from the contents: Label27 ends at 9 + 143 = 152 and ScrollBox2 at 45 + 68 =
  // 113, each with one pixel more. The panel's bottom edge, 536 + 114 = 650, and the right
  // column's edge, 312 + 305 = 617, give the client area's size checked below, so moving a panel
  // means changing that number too.
  EXPECT_EQ(f.PointPanel().pSprite->size(), QSize(153, 114));
  EXPECT_EQ(f.GibsPanel().pGibs->pos(), QPoint(312, 40));
  EXPECT_EQ(f.PointPanel().Image->size(), QSize(64, 64));
  EXPECT_EQ(f.GibsPanel().iGibs->size(), QSize(32, 32));  // the gibs canvas at its natural size
  // The comparison depends on the order of Panels(). Four panels stand at x = 0 and three at x =
  // 312, which matches four tags of 1 followed by three of 2.
  std::vector<int> tags;
  for (TPanel* p : f.Panels()) tags.push_back(p->Tag());
  EXPECT_EQ(tags, (std::vector<int>{1, 1, 1, 1, 2, 2, 2}));
  // The window fits its visible panels.
  EXPECT_EQ(f.ClientArea()->size(), QSize(617, 650));

  // Settings the handlers rely on.
  EXPECT_TRUE(f.ModelPanel().edMVersion->isReadOnly());
  // Disabled here, while edMVersion above is read-only: these are two different states, so each is
  // asked with its own query.
  EXPECT_FALSE(f.AnimationPanel().edAnimFrames->isEnabled());
  EXPECT_TRUE(f.RenderPanel().cbShowWeapon->Checked());
  EXPECT_TRUE(f.RenderPanel().cbClip->Checked());
  EXPECT_FALSE(f.RenderPanel().cbBgOnOff->Checked());
  EXPECT_EQ(f.RenderPanel().seZoom->Value(), 2);
  // Comparing the bounds as a pair reports both numbers when one of them is wrong.
  EXPECT_EQ(std::make_pair(f.RenderPanel().seZoom->MinValue(), f.RenderPanel().seZoom->MaxValue()),
            std::make_pair(1, 8));
  EXPECT_EQ(std::make_pair(f.ModelPanel().seFlagAngle->MinValue(), f.ModelPanel().seFlagAngle->MaxValue()),
            std::make_pair(-360, 360));
  // Equal bounds are what matters here, whatever their value: that is how a spin edit without a
  // limit is set up.
  EXPECT_EQ(f.PointPanel().seWeapY->MinValue(), f.PointPanel().seWeapY->MaxValue());  // no limit
  EXPECT_EQ(std::make_pair(f.GibsPanel().seGibsCount->MinValue(), f.GibsPanel().seGibsCount->MaxValue()),
            std::make_pair(1, 100));
  // These four switch a mode on and off, so they have to stay down after a click. sbMOpen is the
  // counterpart: without it, a window making all its speed buttons toggles would pass.
  for (TSpeedButton* b :
       {f.RenderPanel().sbAnimOnOff, f.RenderPanel().sbZoom, f.ModelPanel().sbFlagPick, f.PointPanel().sbWeapPick})
    EXPECT_TRUE(b->Toggle());
  EXPECT_FALSE(f.ModelPanel().sbMOpen->Toggle());
  // Playback starts with a click on sbAnimOnOff, so a new window must stand still.
  EXPECT_FALSE(f.RenderPanel().Timer->isActive());
  // A filter is a list of pairs, a name and its patterns, divided by bars; within a pair,
  // semicolons separate the patterns. The opd filter below has two such pairs, the second of which
  // takes all files.
  EXPECT_EQ(f.Files().sdQVPAK.Filter, "QVPAK (*.wad)|*.wad");
  EXPECT_EQ(f.RenderPanel().opd.Filter, "JPG, BMP, TGA|*.jpg;*.jpeg;*.bmp;*.tga|All|*.*");
  EXPECT_EQ(f.Files().odTGA.DefaultExt, "*.tga");
}

// Each table below lists a menu from top to bottom and goes through the same check. The actions
// are compared by pointer, so an entry that has the right text but is another object than the one
// the window's member points to fails as well.
TEST(Layout, MenuItemsShortcutsAndOrder) {
  testing::WindowFixture w;
  TForm1& f = w.Start();
  struct Item {
    QAction* action;
    const char* caption;
    // An empty sequence is compared too: it demands that the entry has no shortcut.
    QKeySequence shortcut;
  };
  // A submenu appears in its parent menu as its menuAction(), which is why RecentMenu is listed by
  // that action and not by itself.
  const Item model[] = {{f.Menu().N3, "Новая", QKeySequence("Ctrl+N")},
                        {f.Menu().N4, "Открыть", QKeySequence("Ctrl+O")},
                        {f.Menu().N2, "Сохранить", QKeySequence("Ctrl+S")},
                        {f.Menu().N5, "Сохранить и запаковать", QKeySequence("Shift+Ctrl+S")},
                        {f.Menu().acExport, "Экспорт анимации...", QKeySequence("Ctrl+E")},
                        {f.Menu().RecentMenu->menuAction(), "Последние файлы", QKeySequence()},
                        {f.Menu().N6, "-", QKeySequence()},
                        {f.Menu().N7, "Выход", QKeySequence("Alt+X")}};
  // The order is that of the menu, with N14 before N13; the tags checked further down follow the
  // same order.
  const Item panels[] = {{f.Menu().N9, "Модель", QKeySequence("Ctrl+1")},
                         {f.Menu().N10, "Свойства анимации", QKeySequence("Ctrl+2")},
                         {f.Menu().N11, "Свойства рендеринга", QKeySequence("Ctrl+3")},
                         {f.Menu().N12, "Позиционирование оружия", QKeySequence("Ctrl+4")},
                         {f.Menu().N14, "Звуки", QKeySequence("Ctrl+5")},
                         {f.Menu().N13, "Куски", QKeySequence("Ctrl+6")},
                         {f.Menu().N16, "Кадры", QKeySequence("Ctrl+7")}};
  // The tables come in by reference to the array, so std::size still knows their length. A failed
  // ASSERT leaves this lambda and not the test: the menus after it are still checked.
  auto check = [](QMenu* menu, const auto& items) {
    // Separators count as actions too. This must hold before the loop, which indexes the menu's
    // actions by the table's length.
    ASSERT_EQ(menu->actions().size(), qsizetype(std::size(items)));
    for (std::size_t i = 0; i < std::size(items); ++i) {
      EXPECT_EQ(menu->actions()[i], items[i].action) << i;
      // Wrapped in a string_view to compare the characters; two char pointers would compare
      // addresses. The dash is just the table's mark for a separator.
      if (std::string_view(items[i].caption) == "-") {
        // A separator line shows no text of its own beside it.
        EXPECT_TRUE(items[i].action->isSeparator());
        EXPECT_TRUE(items[i].action->text().isEmpty());
      } else {
        EXPECT_EQ(items[i].action->text(), QString::fromUtf8(items[i].caption));
      }
      EXPECT_EQ(items[i].action->shortcut(), items[i].shortcut) << items[i].caption;
    }
  };
  EXPECT_EQ(f.Menu().N1->title(), QString::fromUtf8("Модель"));
  check(f.Menu().N1, model);
  EXPECT_EQ(f.Menu().N8->title(), QString::fromUtf8("Панели"));
  check(f.Menu().N8, panels);
  std::vector<int> tags;
  for (const Item& i : panels) {
    // All panels are visible in a new window, so their entries start checked.
    EXPECT_TRUE(i.action->isCheckable() && i.action->isChecked());
    // toInt() gives 0 for an action without data, and 0 is not among the expected tags, so a
    // forgotten tag fails.
    tags.push_back(i.action->data().toInt());
  }
  // The tags follow the numbers in the panels' captions, not the digits of the shortcuts: sounds
  // are "[6]" but open with Ctrl+5, and gibs are "[5]" but open with Ctrl+6. Hence 6 comes before
  // 5. Code going from an entry to its panel has to use the tag.
  EXPECT_EQ(tags, (std::vector<int>{1, 2, 3, 4, 6, 5, 7}));
  EXPECT_EQ(f.Menu().mnEdit->title(), QString::fromUtf8("Правка"));
  const Item edit[] = {{f.Menu().acUndo, "Отменить", QKeySequence("Ctrl+Z")},
                       {f.Menu().acRedo, "Повторить", QKeySequence("Ctrl+Y")}};
  check(f.Menu().mnEdit, edit);
  // shortcut() returns the first of the list, so the table above sees Ctrl+Y alone; the second key
  // has to be asked for with shortcuts().
  EXPECT_EQ(f.Menu().acRedo->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Shift+Ctrl+Z")}));
  // Nothing is done yet: there is nothing to undo or redo.
  EXPECT_FALSE(f.Menu().acUndo->isEnabled());
  EXPECT_FALSE(f.Menu().acRedo->isEnabled());
  // "Модель", "Правка", "Панели", then "Вид" with the display options, then "?".
  EXPECT_EQ(f.menuBar()->actions(),
            (QList<QAction*>{f.Menu().N1->menuAction(), f.Menu().mnEdit->menuAction(), f.Menu().N8->menuAction(),
                             f.Menu().mnView->menuAction(), f.Menu().mnPoints->menuAction(), f.Menu().N15}));
  // The separator has no member of its own and is taken from the menu by its position, 4. Adding
  // or removing an entry above it means changing that index as well as the table.
  const Item points[] = {
      {f.Menu().acPointToNext, "Точку на следующий кадр и перейти к нему", QKeySequence("Ctrl+D")},
      {f.Menu().acPointToAll, "Точку на все кадры", QKeySequence("Shift+Ctrl+D")},
      {f.Menu().acShiftPoints, "Сдвинуть точки всех кадров...", QKeySequence("Ctrl+M")},
      {f.Menu().acCopyWeaponPoints, "Точки другого оружия со сдвигом...", QKeySequence("Shift+Ctrl+M")},
      {f.Menu().mnPoints->actions()[4], "-", QKeySequence()},
      {f.Menu().acFollowHand, "Следить за рукой: следующие кадры", QKeySequence("Ctrl+T")},
      {f.Menu().acFollowHandBoth, "Следить за рукой: все кадры", QKeySequence("Shift+Ctrl+T")},
      {f.Menu().acMarkerPoints, "Точки по картинке-маркеру...", QKeySequence("Ctrl+K")},
      {f.Menu().acTrackAllWeapons, "Найденные точки — всем оружиям", QKeySequence()},
      {f.Menu().acTrackSettings, "Настройки слежения за рукой...", QKeySequence()}};
  check(f.Menu().mnPoints, points);
  EXPECT_TRUE(f.Menu().acTrackAllWeapons->isCheckable());
  // No two commands share a shortcut.
  std::map<QString, QString> taken;
  // The search goes through all descendants of the window, so actions outside the menus take part
  // too. An action with two keys enters both, and one without keys enters none.
  for (QAction* a : f.findChildren<QAction*>())
    for (const QKeySequence& k : a->shortcuts()) {
      // emplace leaves an existing entry alone and returns it, so on a clash the iterator still
      // names the first owner and the message can give both actions.
      const auto [at, fresh] = taken.emplace(k.toString(), a->objectName());
      EXPECT_TRUE(fresh) << k.toString().toStdString() << ": " << at->second.toStdString() << " and "
                         << a->objectName().toStdString();
    }
  EXPECT_EQ(f.Menu().N15->text(), "?");
  // The plain Ctrl+L belongs to the onion skin itself; the variant with Shift is another command.
  EXPECT_EQ(f.Menu().acOnionSkin->shortcut(), QKeySequence("Ctrl+L"));
  EXPECT_TRUE(f.Menu().acOnionSkin->isCheckable());
  EXPECT_FALSE(f.Menu().acOnionSkin->isChecked());  // off by default
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {
// The application object has to exist before translators can be installed, so App() comes first.
// The switch from Russian to English also leaves the process in English for what follows.
TEST(QtLanguage, DialogButtonsSpeakTheInterfacesLanguage) {
  testing::App();
  ASSERT_TRUE(ui::UseQtLanguage("ru")) << "Qt's Russian translations are not installed";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена"));
  EXPECT_TRUE(ui::UseQtLanguage("en"));
  // With no Russian translator in the way, translate() hands back the source text, which is
  // English already.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
  EXPECT_FALSE(ui::UseQtLanguage("xx"));
  EXPECT_EQ(ui::InterfaceLanguage(""), "ru");
  // The name is trimmed and lowercased before use.
  EXPECT_EQ(ui::InterfaceLanguage(" EN "), "en");
}

// The language is taken from the catalogue when a window starts. The second window starts while
// the first still lives and turns Qt's buttons back to Russian: the last one started decides for
// the whole process.
TEST(QtLanguage, ACatalogueWithEnglishTextsMakesQtsButtonsEnglish) {
  testing::WindowFixture w;
  std::string catalogue = testing::kCatalogue;
  catalogue += "[Interface]\r\nLanguage=en\r\nLabel9=[1] Model\r\nlbAnimDelay== 0 ms.\r\n";
  w.Start(catalogue.c_str());
  EXPECT_EQ(w.Form->ModelPanel().Label9->Caption(), "[1] Model");
  // Just the unit at the end is compared, so the number before it is free to change.
  EXPECT_TRUE(w.Form->AnimationPanel().lbAnimDelay->Caption().endsWith(" ms."))
      << w.Form->AnimationPanel().lbAnimDelay->Caption().toStdString();
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
  testing::WindowFixture russian;
  russian.Start();
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена"));
}
}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

// Looks for a UTF-16 unit in the Cyrillic block and stops at the first: "М" (U+041C) counts, "°"
// (U+00B0) and Latin letters do not. One such letter is enough to reject a text, and a text
// without characters has none.
bool HasCyrillic(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
  return false;
}

TEST(EnglishInterface, TheEnglishCatalogueLeavesNoRussianTextInTheWindow) {
  testing::WindowFixture w;
  const std::string english = testing::ReadFile(VESMER_SOURCE_DIR "/data/vesmer-en.ini");
  // An unreadable file must fail here, under its own name, and not later as a window full of
  // Russian texts.
  ASSERT_FALSE(english.empty());
  TForm1& f = w.Start(english.c_str());
  for (QWidget* control : f.findChildren<QWidget*>()) {
    // Not every widget has a caption, so that is asked first; hints are read from all of them.
    if (HasCaption(control)) {
      EXPECT_FALSE(HasCyrillic(Caption(control))) << control->objectName().toStdString();
    }
    EXPECT_FALSE(HasCyrillic(Hint(control))) << control->objectName().toStdString() << " hint";
  }
  for (QAction* top : f.menuBar()->actions()) {
    EXPECT_FALSE(HasCyrillic(top->text())) << top->objectName().toStdString();
    // An entry such as N15 opens no menu and gives null here; its own text has been checked by
    // then.
    if (QMenu* sub = top->menu()) {
      for (QAction* a : sub->actions()) {
        EXPECT_FALSE(HasCyrillic(a->text())) << a->objectName().toStdString();
      }
    }
  }
  // The items of a list are neither widgets nor captions, so the walk over the children above does
  // not reach them.
  for (TComboBox* list :
       {f.Strip().cbAnimations, f.Strip().cbWeapons, f.SoundsPanel().cbPainLevel, f.SoundsPanel().cbDieLevel})
    for (int i = 0; i < list->Count(); ++i)
      EXPECT_FALSE(HasCyrillic(list->Item(i))) << list->objectName().toStdString();
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

}  // namespace
}  // namespace vesmer
