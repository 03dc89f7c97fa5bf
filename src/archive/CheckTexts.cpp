/*
 * Holds the wording of the model check and of the pack list's file labels in one table, and turns
 * a Wording (a key with its parts) into a finished sentence. Both wording functions hand Word a
 * lookup from key to pattern, and differ only in where that lookup takes its pattern from. The
 * lookups go through Find, a search of the one shared table. That table is built on first use and
 * never changed afterwards, so no call has to come before another.
 */
#include "archive/CheckTexts.h"

#include <algorithm>

namespace vesmer {

// Lookup goes by key alone, so the order of rows affects only code that lists them. The reference
// stays valid for the rest of the run, since the table is a function's static and its texts are
// string literals.
const std::vector<TCheckPattern>& CheckPatterns() {
  // The numbers stand for the parts given to Worded, in order, so the two languages of a row must
  // give each number the same meaning, though they may place or repeat it freely. For a sheet 100
  // pixels wide, CheckSheetNotMultiple gets the label as %1, the path as %2 and 100 as %3.
  // CheckPointsCutZero and CheckPointsCutOther share %1 to %4, because one caller builds both and
  // adds %5 and %6 only for the second. Keys are also spelled out in ModelCheck.cpp, where
  // StopsPacking compares them: rename them together.
  static const std::vector<TCheckPattern> patterns = {
      // What a problem is about: the files of a model as packing takes them.
      {"ResourceDescription", "model description file", "файл описания модели"},
      {"ResourcePainSound", "pain sound %1", "звук ранения %1"},
      {"ResourceDeathSound", "death sound %1", "звук смерти %1"},
      {"ResourceGibsPicture", "gibs picture", "картинка кусков"},
      {"ResourceGibsMask", "gibs mask", "маска кусков"},
      {"ResourceSheet", "%1 sheet", "лист %1"},
      {"ResourceMask", "%1 mask", "маска %1"},
      // The problems.
      {"CheckNoDescription", "%1: none has been saved, so there is nothing to pack as MODEL",
       "%1 ещё не сохранён: упаковать как MODEL нечего"},
      {"CheckNotFound", "%1 \"%2\": not found", "%1 «%2»: файл не найден"},
      {"CheckNotFoundTried", "%1 \"%2\": not found (tried %3)", "%1 «%2»: файл не найден (проверены пути: %3)"},
      {"CheckCannotOpen", "%1 %2: cannot be opened", "%1 %2: файл не открывается"},
      {"CheckNameNotCp1251", "%1 %2: its resource name \"%3\" holds \"%4\", a character Windows-1251 cannot hold",
       "%1 %2: в имени ресурса «%3» есть символ «%4», которого нет в кодировке Windows-1251"},
      {"CheckPathNotText", "%1 %2: the path cannot be read as text", "%1 %2: путь не прочесть как текст"},
      {"CheckTgaRefused",
       "%1 %2: the TGA reader refuses it: %3; save it as a 32-bit uncompressed TGA, or convert it: %4",
       "%1 %2: файл TGA не прочитан: %3; сохраните его как 32-битный TGA без сжатия или преобразуйте: %4"},
      {"CheckUpsideDown",
       "%1 %2 is a 24-bit picture whose header says its top row comes first: the game takes the first row for the "
       "bottom one and draws it upside down, as the preview shows it; convert it: %3",
       "%1 %2 — 24-битная картинка, в заголовке которой первой указана верхняя строка: игра считает первую строку "
       "нижней и рисует картинку вверх ногами, как и предпросмотр; преобразуйте её: %3"},
      {"CheckConvertRenamed", "%1, then name %2 in the model", "%1, затем укажите в модели %2"},
      {"CheckSoundNotWave", "%1 %2 is not a RIFF WAVE file: the game cannot play it",
       "%1 %2 — не файл RIFF WAVE: игра не сможет его проиграть"},
      {"CheckSoundUnreadable", "%1 %2: the file cannot be read, so the game cannot play it",
       "%1 %2: файл не читается, и игра не сможет его проиграть"},
      {"CheckNotTga", "it cannot be read as a TGA picture", "это не картинка TGA"},
      {"CheckSheetNarrow", "%1 %2 is %3 pixels wide, narrower than one 64-pixel frame",
       "%1 %2 шириной %3 пикселей — уже одного кадра в 64 пикселя"},
      {"CheckSheetNotMultiple", "%1 %2 is %3 pixels wide, not a multiple of 64",
       "%1 %2 шириной %3 пикселей — не кратно 64"},
      {"CheckFrameCount", "%1: the frame count is %2 but the sheet holds %3 frames (%4 pixels wide)",
       "%1: число кадров %2, а в листе их %3 (ширина %4 пикселей)"},
      {"CheckMaskSize", "%1 %2 is %3, its picture %4 %5", "%1 %2 размером %3, а картинка %4 — %5"},
      {"CheckGripOutside", "%1: %2 grip points outside the 64 x 64 frame: %3",
       "%1: точки оружия %2 вне кадра 64 x 64: %3"},
      {"CheckFramePoint", "frame %1 (%2:%3)", "кадр %1 (%2:%3)"},
      {"CheckSameArchiveName",
       "%1 \"%2\" and %3 \"%4\" get the same name %5 in the archive (cut to 16 letters): the game finds only one; "
       "shorten one of the names",
       "%1 «%2» и %3 «%4» получают в архиве одно имя %5 (обрезано до 16 знаков): игра найдёт только один; сократите "
       "одно из имён"},
      {"CheckGripNeverPlaced",
       "%1: grip points never placed for %2: every frame's point is 0:0, so the weapon sits in the frame's top-left "
       "corner",
       "%1: точки оружия не расставлены для %2: у всех кадров точка 0:0, и оружие окажется в левом верхнем углу кадра"},
      {"CheckUtf8Bom", "%1 %2 starts with a UTF-8 byte order mark: the game reads its texts as UTF-8, not Windows-1251",
       "%1 %2 начинается с метки порядка байтов UTF-8: игра прочтёт его тексты как UTF-8, а не как Windows-1251"},
      {"CheckCharacters", "%1 characters, more than the %2 the game reads",
       "%1 символов — больше %2, которые читает игра"},
      {"CheckTextTooLong", "[Model] %1: %2; it is cut there", "[Model] %1: %2; дальше текст обрезан"},
      {"CheckPointsCutZero", "%1: %2 grip points take %3: from frame %4 on it reads every point as 0:0",
       "%1: точки оружия %2 занимают %3: начиная с кадра %4 игра читает все точки как 0:0"},
      {"CheckPointsCutOther",
       "%1: %2 grip points take %3: from frame %4 on it reads other points (frame %4 as %5, not %6; the frames "
       "after it as 0:0)",
       "%1: точки оружия %2 занимают %3: начиная с кадра %4 игра читает другие точки (кадр %4 как %5, а не %6; "
       "кадры после него — как 0:0)"},
  };
  return patterns;
}

namespace {
// Null means the key has no row; otherwise the pointer leads into the static table and needs no
// freeing.
const TCheckPattern* Find(const std::string& key) {
  const auto& all = CheckPatterns();
  // Compares characters, not addresses, as the left side is a std::string. Were a key entered
  // twice, the first row would win.
  const auto at = std::find_if(all.begin(), all.end(), [&](const TCheckPattern& p) { return key == p.Key; });
  return at == all.end() ? nullptr : &*at;
}
}  // namespace

std::string EnglishCheckPattern(const std::string& key) {
  const TCheckPattern* p = Find(key);
  // Falling back to the key keeps a misspelt one visible in the output instead of leaving a blank
  // line.
  return p ? p->English : key;
}

std::string RussianCheckPattern(const std::string& key) {
  const TCheckPattern* p = Find(key);
  return p ? p->Russian : key;
}

// Checker::Add and the pack list store this text beside the Wording itself, so the window can word
// the same problem again in another language.
std::string EnglishWording(const Wording& words) { return Word(words, EnglishCheckPattern); }

std::string InterfaceWording(const EditorCatalogue& catalogue, const Wording& words) {
  // The Russian text is looked up for every key, even one the catalogue has, because it is passed
  // along as the default. A key found in neither place therefore comes out as itself.
  return Word(words, [&](const std::string& key) { return catalogue.MessageText(key, RussianCheckPattern(key)); });
}

}  // namespace vesmer
