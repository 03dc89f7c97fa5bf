#!/usr/bin/env python3
"""Writes the bundled catalogues: data/vesmer.ini (Russian, the interface's own language) and
data/vesmer-en.ini (the same kinds, with English names, an [Interface] section that turns every
caption, hint and menu item of the window into English, and a [Messages] section that does the same
for every message, report and dialog text, the check before packing's included).

Both are Windows-1251 with CR LF line ends, as the editor and the game read them. The IDs are what
description files and weapon sprite names use, so they are the same in both. make_weapons.py and
make_demo.py read vesmer.ini: run this script first. Python 3 standard library only.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

BACKGROUND = (96, 128, 160)
PLAYER = (220, 40, 40)
SUFFIXES = ['', '_up', '_down']

# ID, Russian name, English name, suffix index, weapon shown
ANIMATIONS = [
    ('Stand', 'Стойка', 'Standing', 0, 1),
    ('Walk', 'Шаг', 'Walking', 0, 1),
    ('Run', 'Бег', 'Running', 0, 1),
    ('Jump', 'Прыжок', 'Jumping', 0, 1),
    ('Attack', 'Выстрел', 'Shooting', 0, 1),
    ('AimUp', 'Прицел вверх', 'Aiming up', 1, 1),
    ('AimDown', 'Прицел вниз', 'Aiming down', 2, 1),
    ('Crouch', 'Присед', 'Crouching', 0, 1),
    ('Fall', 'Падение', 'Falling', 0, 1),
    ('Pain', 'Ранение', 'Hurt', 0, 0),
    ('Die', 'Смерть', 'Dying', 0, 0),
    ('Cheer', 'Ликование', 'Cheering', 0, 0),
]

# ID, Russian name, English name, grip x, grip y (the handle's pixel in the sprite). The rows above
# the grip leave room for the "_up" sprite, which would otherwise have to be drawn smaller.
WEAPONS = [
    ('pistol', 'Пистолет', 'Pistol', 6, 8),
    ('shotgun', 'Дробовик', 'Shotgun', 8, 14),
    ('rifle', 'Винтовка', 'Rifle', 10, 16),
    ('rocket', 'Ракетница', 'Rocket tube', 14, 15),
    ('crossbow', 'Арбалет', 'Crossbow', 10, 14),
    ('flamer', 'Огнемёт', 'Flamer', 8, 14),
    ('coilgun', 'Катушечник', 'Coil gun', 7, 15),
    ('hammer', 'Молот', 'Hammer', 4, 16),
]

PAIN = [('Царапина', 'Scratch'), ('Ушиб', 'Bruise'), ('Рана', 'Wound'), ('Тяжёлая рана', 'Grave wound')]
DIE = [('Обычная', 'Plain'), ('Взрыв', 'Blown up'), ('Огонь', 'Burnt')]

# Every control of the window with a caption, then every control with a hint, then the menu items
# (N6 is the separator): the English texts of vesmer-en.ini.
CAPTIONS = [
    ('Label4', 'Animations:'), ('Label5', 'Weapons:'), ('Label26', 'Frame:'),
    ('Label9', '[1] Model'), ('Label10', 'Name'), ('Label11', 'Author'), ('Label12', 'Description'),
    ('Label13', 'Version'), ('Label14', 'Flag point'), ('Label15', 'Flag angle (°)'),
    ('Label3', '[2] Animation'), ('Label22', 'Picture'), ('Label23', 'Mask:'),
    ('Label24', 'Frames:'), ('Label25', 'Delay, 1 unit = 1/60 s'),
    ('cbBackAnim', 'Back-and-forth order'), ('lbAnimDelay', '= 0 ms.'),
    ('Label2', '[3] Rendering'), ('cbBgOnOff', 'Background picture'), ('Label1', 'Zoom='),
    ('cbShowWeapon', 'Show weapon'), ('cbClip', 'Fixed size (64x64)'),
    ('btnBg', 'Background colour'), ('btnPlayerColor', 'Player colour'),
    ('Label27', '[4] Weapon point:'),
    ('Label28', '[7] Frames'),
    ('Label18', '[5] Gibs'), ('Label19', 'Picture'), ('Label20', 'Mask'), ('Label21', 'Count'),
    ('cbGibsOnce', 'Unique piece'),
    ('Label6', '[6] Sounds:'), ('Label7', 'Pain (PAIN)'), ('Label16', 'Death (DIE)'),
    ('Label8', 'Pain level:'), ('Label17', 'Death level:'),
]
HINTS = [
    ('sbMOpen', 'Open'), ('sbMSave', 'Save'), ('sbMNew', 'New model'),
    ('sbSaveQVPAK', 'Save into a QVPAK archive'), ('sbFlagPick', 'Pick the point on the preview'),
    ('sbAnimFileOpen', 'Open'), ('sbAnimMaskOpen', 'Open'),
    ('cbBackAnim', 'Plain order: frame 1 .. frame N. Back-and-forth: frame 1 ... frame N ... frame 1'),
    ('sbAnimOnOff', 'Animation on/off'), ('sbZoom', 'Zoom on/off'), ('sbOpenBgPicture', 'Open'),
    ('sbWeapPick', 'Pick the point on the preview'),
    ('sbGibsFileOpen', 'Open'), ('sbGibsMaskOpen', 'Open'),
    ('sbAddDie', 'Add a sound'), ('sbPainOpen', 'Open'), ('sbDieOpen', 'Open'),
    ('sbPainPlay', 'Listen'), ('sbDiePlay', 'Listen'),
]
MENU = [
    ('N1', 'Model'), ('N3', 'New'), ('N4', 'Open'), ('N2', 'Save'), ('N5', 'Save and pack'),
    ('acExport', 'Export animation...'),
    ('RecentMenu', 'Recent files'), ('N7', 'Exit'),
    ('N8', 'Panels'), ('N9', 'Model'), ('N10', 'Animation'), ('N11', 'Rendering'),
    ('N12', 'Weapon placement'), ('N14', 'Sounds'), ('N13', 'Gibs'), ('N16', 'Frames'),
    ('mnEdit', 'Edit'), ('acUndo', 'Undo'), ('acRedo', 'Redo'),
    ('mnView', 'View'),
    ('mnPoints', 'Points'), ('acPointToNext', 'Point to the next frame, and go there'),
    ('acPointToAll', 'Point to every frame'), ('acShiftPoints', 'Shift every frame\'s point...'),
    ('acCopyWeaponPoints', 'Points of another weapon, shifted...'), ('acOnionSkin', 'Onion skin: previous frame and point path'), ('acOnionNext', 'Onion skin: the next frame'),
    ('acFollowHand', 'Follow the hand: next frames'), ('acFollowHandBoth', 'Follow the hand: every frame'),
    ('acMarkerPoints', 'Points from a marker picture...'), ('acTrackAllWeapons', 'Found points to every weapon'),
    ('acTrackSettings', 'Hand following settings...'),
    ('N15', '?'),
]


# The window's messages, reports and dialog texts that the catalogue may replace, by name, as
# (name, Russian, English): the Russian is the code's own built-in text (vesmer.ini lists it so that
# every name is there to change), the English that of vesmer-en.ini. "%1".."%n" stand for what a text
# names (a file, a frame, a number). A test holds both files to the code.
MESSAGES = [
    ('PictureUnnamed', 'Картинка', 'Picture'),
    ('PictureFix', 'Сохраните картинку как 32-битный TGA без сжатия или преобразуйте её: %1',
     'Save it as a 32-bit uncompressed TGA, or convert it: %1'),
    ('PictureFixRenamed',
     'Сохраните картинку как 32-битный TGA без сжатия или преобразуйте её: %1, затем укажите в модели %2',
     'Save it as a 32-bit uncompressed TGA, or convert it: %1, then name %2 in the model'),
    ('ModelNotFound', 'Файл описания модели «%1» не найден.', 'The model description file "%1" is not found.'),
    ('ModelIsFolder', '«%1» — папка, а не файл описания модели.', '"%1" is a folder, not a model description file.'),
    ('ModelNotRegular',
     '«%1» — не обычный файл (канал, сокет или устройство): как файл описания модели его не открыть.',
     '"%1" is not a regular file (a pipe, socket or device): it cannot be opened as a model description file.'),
    ('SettingsUnwritable',
     'Настройки редактора не записать в «%1»: последние файлы и настройки слежения за рукой не сохранятся до '
     'следующего запуска.',
     'The editor\'s settings cannot be written to "%1": the recent files and the settings of following the hand '
     'will not be kept for the next start.'),
    ('FileChanged',
     'Файл изменён другой программой после открытия. Перезаписать?',
     'The file was changed by another program after it was opened. Overwrite it?'),
    ('FileChangedOverwrite', 'Перезаписать', 'Overwrite'),
    ('FileChangedReopen', 'Открыть заново', 'Open again'),
    ('FileChangedCancel', 'Отмена', 'Cancel'),
    ('SaveChanges', 'Сохранить изменения?', 'Save the changes?'),
    ('CarryIntro',
     'Файл описания хранит только имена файлов, поэтому картинки и звуки должны лежать рядом с ним. Из новой '
     'папки не найдутся:',
     'The description file holds only file names, so the pictures and sounds must lie beside it. From the new '
     'folder these would not be found:'),
    ('CarryQuestion', 'Скопировать их туда?', 'Copy them there?'),
    ('CarryCopy', 'Скопировать', 'Copy'),
    ('CarrySaveAnyway', 'Сохранить так', 'Save as it is'),
    ('OutOfMemory', 'Недостаточно памяти', 'Out of memory'),
    ('UnknownError', 'Неизвестная ошибка', 'Unknown error'),
    ('TextNotCp1251',
     'Текст «%1» содержит символ «%2», которого нет в кодировке Windows-1251: в файл описания модели его не '
     'записать. Текст не принят.',
     'The text "%1" holds the character "%2", which Windows-1251 does not have: it cannot be written into the '
     'model description file. The text is not taken.'),
    ('FileNameNotCp1251',
     'Имя файла «%1» содержит символ «%2», которого нет в кодировке Windows-1251: в файл описания модели его не '
     'записать. Текст не принят.',
     'The file name "%1" holds the character "%2", which Windows-1251 does not have: it cannot be written into '
     'the model description file. The text is not taken.'),
    ('DropPictureWhere',
     'Картинку «%1» можно бросить на панель свойств анимации (лист или маска) или на панель кусков.',
     'The picture "%1" can be dropped on the animation panel (sheet or mask) or on the gibs panel.'),
    ('PictureNotFound',
     'Картинка «%1» не найдена (искали %2): имя осталось в модели, но на просмотре картинки нет.',
     'The picture "%1" is not found (looked for %2): the name stays in the model, but the preview shows no '
     'picture for it.'),
    ('SheetTooManyFrames',
     'Лист «%1» шириной %2 пикселей содержит %3 кадров, а в анимации их может быть не больше %4. Лист не принят.',
     'The sheet "%1", %2 pixels wide, holds %3 frames, but an animation can have at most %4. The sheet is not '
     'taken.'),
    ('SoundListFull',
     'В списке уже 255 звуков, больше в нём не поместится.',
     'The list already holds 255 sounds; no more fit in it.'),
    ('WalkAtStart', 'Дальше некуда! Самое начало!', 'No further! This is the very start!'),
    ('WalkAtEnd', 'Дальше некуда! Конец!', 'No further! This is the end!'),
    ('ShiftPointsTitle', 'Сдвинуть точки всех кадров', 'Shift every frame\'s point'),
    ('CopyPointsTitle', 'Точки другого оружия', 'Points of another weapon'),
    ('OffsetWeapon', 'Оружие:', 'Weapon:'),
    ('OffsetX', 'Сдвиг по X:', 'Shift in X:'),
    ('OffsetY', 'Сдвиг по Y:', 'Shift in Y:'),
    ('TrackSettingsTitle', 'Слежение за рукой', 'Following the hand'),
    ('TrackSettingsPatch', 'Сторона образца:', 'Square side:'),
    ('TrackSettingsRadius', 'Радиус поиска:', 'Search radius:'),
    ('TrackSettingsThreshold', 'Порог различия (больше — терпимее):', 'Mismatch threshold (higher is more tolerant):'),
    ('TrackSettingsPixels', ' пикс.', ' px'),
    ('TrackSettingsRange',
     'Настройки слежения за рукой вне допустимых пределов: исправьте их в меню «Точки».',
     'The settings of following the hand are out of range: correct them in the Points menu.'),
    ('TrackNoSheet',
     'Лист анимации не загружен: руку искать негде.',
     'The animation\'s sheet is not loaded: there is nowhere to look for the hand.'),
    ('TrackNoFrames', 'В анимации нет кадров.', 'The animation has no frames.'),
    ('TrackSheetNarrow',
     'Лист анимации шириной %1 пикселей уже, чем %2 кадров по 64 пикселя.',
     'The animation\'s sheet, %1 pixels wide, is narrower than %2 frames of 64 pixels.'),
    ('TrackNothingToFollow',
     'Вокруг точки %1:%2 кадра %3 нет ничего, за чем следить: все пиксели там прозрачны. Поставьте точку на руку '
     'и повторите.',
     'Around the point %1:%2 of frame %3 there is nothing to follow: every pixel there is clear. Put the point on '
     'the hand and try again.'),
    ('PointsNoSheet',
     'Лист анимации не загружен: точки искать негде.',
     'The animation\'s sheet is not loaded: there is nowhere to look for points.'),
    ('TrackFoundNone',
     'Рука не найдена ни в одном кадре, кроме кадра %1: точки не изменены.',
     'The hand was found in no frame but frame %1: the points are unchanged.'),
    ('TrackFoundFrames',
     'Следуя за рукой из кадра %1, точки заданы в кадрах %2%3.',
     'Following the hand from frame %1, the points were set in frames %2%3.'),
    ('TrackFoundFrame',
     'Следуя за рукой из кадра %1, точка задана в кадре %2%3.',
     'Following the hand from frame %1, the point was set in frame %2%3.'),
    ('TrackAllWeapons', ', всем оружиям', ', for every weapon'),
    ('TrackLost',
     'Остановлено на кадре %1: рука там не найдена (различие %2 при пороге %3), его точка и точки за ним не '
     'изменены.',
     'Stopped at frame %1: the hand is not found there (mismatch %2 against the threshold %3); its point and the '
     'points after it are unchanged.'),
    ('TrackStoppedAt',
     'Кадр %1 выбран: поставьте точку вручную и продолжите с него.',
     'Frame %1 is selected: place its point by hand and go on from there.'),
    ('MarkerNoFile', 'Нет такого файла: %1', 'No such file: %1'),
    ('MarkerNotLoaded', 'Картинка-маркер не загружена.', 'The marker picture is not loaded.'),
    ('MarkerSize',
     'Картинка-маркер размером %1 x %2, а лист анимации %3 x %4: маркер должен быть размером с лист.',
     'The marker picture is %1 x %2 and the animation\'s sheet %3 x %4: the marker must be the sheet\'s size.'),
    ('MarkerOpaque',
     'В картинке-маркере нет прозрачных пикселей: нарисуйте метки на отдельном прозрачном слое и сохраните его '
     'как 32-битный TGA с альфа-каналом.',
     'The marker picture has no transparent pixels: draw the markers on a transparent layer of their own and save '
     'it as a 32-bit TGA with an alpha channel.'),
    ('MarkerReport', 'Кадров с точкой по маркеру: %1 из %2%3.', 'Frames with a point from the marker: %1 of %2%3.'),
    ('MarkerMissing', 'Без маркера, точки не изменены: кадры %1.', 'Without a marker, points unchanged: frames %1.'),
    ('MarkerSeveral',
     'Метки слишком далеко друг от друга для одного маркера, точки не изменены: кадры %1.',
     'Marks too far apart for one marker, points unchanged: frames %1.'),
    ('ExportNothingChosen', 'Выберите анимацию и оружие для экспорта.', 'Choose an animation and a weapon to export.'),
    ('ExportKind',
     'Экспорт пишет анимацию GIF (.gif) или ленту кадров PNG (.png), не %1',
     'Export writes a GIF animation (.gif) or a PNG strip of frames (.png), not %1'),
    ('ExportTooLarge',
     'Анимация слишком велика для экспорта: %1. Уменьшите зум или включите фиксированный размер (64x64).',
     'The animation is too large to export: %1. Lower the zoom or switch on the fixed size (64x64).'),
    ('ExportFailed', 'Экспорт не удался: %1', 'Export failed: %1'),
    ('ExportWritten', 'Экспорт записан. %1', 'Export written. %1'),
    ('AboutCredit',
     'Vesmer %1: сделано командой разработчиков Vesmer, 2026',
     'Vesmer %1: made by the Vesmer developers, 2026'),
    ('AboutNoCatalogue',
     'Внимание: каталог не найден (%1), виды анимаций и оружия неизвестны.',
     'Note: the catalogue is not found (%1); the animation and weapon kinds are unknown.'),
    ('ProblemsTitle', 'Проверка перед упаковкой', 'Check before packing'),
    ('ProblemsHeader',
     'Найдены проблемы (двойной щелчок переходит к месту):',
     'Problems found (a double click goes to the place):'),
    ('ProblemsBack', 'Вернуться', 'Go back'),
    ('ProblemsPackAnyway', 'Всё равно запаковать', 'Pack anyway'),
    ('ProblemsFill', 'Заполнить пустые анимации...', 'Fill the empty animations...'),
    ('PackCannotSucceed',
     'Архив не собрать: игра загружает каждый файл, который называет модель, а некоторых нет. Каждой анимации '
     'нужны лист и маска.',
     'The archive cannot be packed: the game loads every file the model names, and some are missing. Every '
     'animation needs its sheet and mask.'),
    ('FillAnimationsQuestion', 'Лист и маску какой анимации дать анимациям, у которых их нет?',
     'Which animation\'s sheet and mask should the animations without them take?'),
    ('FillAnimationsStep', 'Заполнение пустых анимаций', 'Filling the empty animations'),
    ('StepSheet', 'Лист анимации', 'animation sheet'),
    ('StepMask', 'Маска анимации', 'animation mask'),
    ('StepSheetReloaded', 'Лист перечитан с диска', 'sheet read again from disk'),
    ('StepDelay', 'Задержка анимации', 'animation delay'),
    ('StepPlaybackOrder', 'Порядок показа', 'playback order'),
    ('StepGibsMask', 'Маска кусков', 'gibs mask'),
    ('StepGibsPicture', 'Картинка кусков', 'gibs picture'),
    ('StepGibsCount', 'Число кусков', 'number of gibs'),
    ('StepGibsOnce', 'Уникальный кусок', 'unique piece'),
    ('StepModelText', 'Текст модели', 'model text'),
    ('StepFlagPoint', 'Точка флага', 'flag point'),
    ('StepFlagAngle', 'Угол флага', 'flag angle'),
    ('StepGripPoint', 'Точка оружия', 'grip point'),
    ('StepSoundName', 'Имя звука', 'sound name'),
    ('StepSoundAdd', 'Добавление звука', 'adding a sound'),
    ('StepSoundLevel', 'Уровень звука', 'sound level'),
    ('StepSoundRemove', 'Удаление звука', 'removing a sound'),
    ('StepPointToNext', 'Точка на следующий кадр', 'point to the next frame'),
    ('StepPointToAll', 'Точка на все кадры', 'point to every frame'),
    ('StepShiftPoints', 'Сдвиг точек', 'shifting the points'),
    ('StepCopyPoints', 'Точки другого оружия', "another weapon's points"),
    ('StepFollowHand', 'Следить за рукой', 'following the hand'),
    ('StepMarkerPoints', 'Точки по маркеру', 'points from a marker'),
    ('StatusSaved', 'Сохранено: %1 (%2 байт)', 'Saved: %1 (%2 bytes)'),
    ('StatusPacked', 'Запаковано: %1 (%2 байт)', 'Packed: %1 (%2 bytes)'),
    ('StatusExported', 'Экспортировано: %1 (%2 байт)', 'Exported: %1 (%2 bytes)'),
    ('SoundNotFound', 'Звук «%1» не найден.', 'The sound "%1" is not found.'),
    ('SoundNoDevice', 'Звук не воспроизвести: в системе нет устройства вывода звука.',
     'The sound cannot be played: the system has no audio output device.'),
    ('ConvertOffer', 'Преобразовать', 'Convert'),
    ('ConvertReplace', 'Файл «%1» уже есть. Заменить его?', 'The file "%1" already exists. Replace it?'),
    ('ConvertFailed', 'Картинку «%1» не преобразовать: %2', 'The picture "%1" cannot be converted: %2'),
    ('SheetReloaded', 'Лист «%1» изменён на диске и перечитан. Ctrl+T — следить за рукой с текущего кадра.',
     'The sheet "%1" changed on disk and was read again. Ctrl+T follows the hand from the current frame.'),
    ('DescriptionReloaded', 'Файл «%1» изменён другой программой и перечитан.',
     'The file "%1" was changed by another program and read again.'),
    ('DescriptionChangedAsk',
     'Файл описания изменён другой программой. Открыть его заново? Несохранённые правки пропадут.',
     'The description file was changed by another program. Open it again? Unsaved edits will be lost.'),
    ('DescriptionChangedKeep', 'Оставить мои правки', 'Keep my edits'),
    ('ProblemError', 'ошибка: %1', 'error: %1'),
    ('ProblemWarning', 'предупреждение: %1', 'warning: %1'),
]

# What the check before packing finds, and the files it names, as (name, Russian, English): the
# English is what vesmer-cli check prints. src/archive/CheckTexts.cpp holds the same, and a test holds
# the two to each other.
CHECK_MESSAGES = [
    ('ResourceDescription', 'файл описания модели', 'model description file'),
    ('ResourcePainSound', 'звук ранения %1', 'pain sound %1'),
    ('ResourceDeathSound', 'звук смерти %1', 'death sound %1'),
    ('ResourceGibsPicture', 'картинка кусков', 'gibs picture'),
    ('ResourceGibsMask', 'маска кусков', 'gibs mask'),
    ('ResourceSheet', 'лист %1', '%1 sheet'),
    ('ResourceMask', 'маска %1', '%1 mask'),
    ('CheckNoDescription',
     '%1 ещё не сохранён: упаковать как MODEL нечего',
     '%1: none has been saved, so there is nothing to pack as MODEL'),
    ('CheckNotFound', '%1 «%2»: файл не найден', '%1 "%2": not found'),
    ('CheckNotFoundTried', '%1 «%2»: файл не найден (проверены пути: %3)', '%1 "%2": not found (tried %3)'),
    ('CheckCannotOpen', '%1 %2: файл не открывается', '%1 %2: cannot be opened'),
    ('CheckNameNotCp1251',
     '%1 %2: в имени ресурса «%3» есть символ «%4», которого нет в кодировке Windows-1251',
     '%1 %2: its resource name "%3" holds "%4", a character Windows-1251 cannot hold'),
    ('CheckPathNotText', '%1 %2: путь не прочесть как текст', '%1 %2: the path cannot be read as text'),
    ('CheckTgaRefused', '%1 %2: файл TGA не прочитан: %3; сохраните его как 32-битный TGA без сжатия или '
     'преобразуйте: %4',
     '%1 %2: the TGA reader refuses it: %3; save it as a 32-bit uncompressed TGA, or convert it: %4'),
    ('CheckUpsideDown',
     '%1 %2 — 24-битная картинка, в заголовке которой первой указана верхняя строка: игра считает первую строку '
     'нижней и рисует картинку вверх ногами, как и предпросмотр; преобразуйте её: %3',
     '%1 %2 is a 24-bit picture whose header says its top row comes first: the game takes the first row for the '
     'bottom one and draws it upside down, as the preview shows it; convert it: %3'),
    ('CheckConvertRenamed', '%1, затем укажите в модели %2', '%1, then name %2 in the model'),
    ('CheckSoundNotWave', '%1 %2 — не файл RIFF WAVE: игра не сможет его проиграть',
     '%1 %2 is not a RIFF WAVE file: the game cannot play it'),
    ('CheckSoundUnreadable', '%1 %2: файл не читается, и игра не сможет его проиграть',
     '%1 %2: the file cannot be read, so the game cannot play it'),
    ('CheckNotTga', 'это не картинка TGA', 'it cannot be read as a TGA picture'),
    ('CheckSheetNarrow',
     '%1 %2 шириной %3 пикселей — уже одного кадра в 64 пикселя',
     '%1 %2 is %3 pixels wide, narrower than one 64-pixel frame'),
    ('CheckSheetNotMultiple',
     '%1 %2 шириной %3 пикселей — не кратно 64',
     '%1 %2 is %3 pixels wide, not a multiple of 64'),
    ('CheckFrameCount',
     '%1: число кадров %2, а в листе их %3 (ширина %4 пикселей)',
     '%1: the frame count is %2 but the sheet holds %3 frames (%4 pixels wide)'),
    ('CheckMaskSize', '%1 %2 размером %3, а картинка %4 — %5', '%1 %2 is %3, its picture %4 %5'),
    ('CheckGripOutside',
     '%1: точки оружия %2 вне кадра 64 x 64: %3',
     '%1: %2 grip points outside the 64 x 64 frame: %3'),
    ('CheckSameArchiveName',
     '%1 «%2» и %3 «%4» получают в архиве одно имя %5 (обрезано до 16 знаков): игра найдёт только один; сократите '
     'одно из имён',
     '%1 "%2" and %3 "%4" get the same name %5 in the archive (cut to 16 letters): the game finds only one; '
     'shorten one of the names'),
    ('CheckGripNeverPlaced',
     '%1: точки оружия не расставлены для %2: у всех кадров точка 0:0, и оружие окажется в левом верхнем углу кадра',
     '%1: grip points never placed for %2: every frame\'s point is 0:0, so the weapon sits in the frame\'s '
     'top-left corner'),
    ('CheckFramePoint', 'кадр %1 (%2:%3)', 'frame %1 (%2:%3)'),
    ('CheckUtf8Bom',
     '%1 %2 начинается с метки порядка байтов UTF-8: игра прочтёт его тексты как UTF-8, а не как Windows-1251',
     '%1 %2 starts with a UTF-8 byte order mark: the game reads its texts as UTF-8, not Windows-1251'),
    ('CheckCharacters',
     '%1 символов — больше %2, которые читает игра',
     '%1 characters, more than the %2 the game reads'),
    ('CheckTextTooLong', '[Model] %1: %2; дальше текст обрезан', '[Model] %1: %2; it is cut there'),
    ('CheckPointsCutZero',
     '%1: точки оружия %2 занимают %3: начиная с кадра %4 игра читает все точки как 0:0',
     '%1: %2 grip points take %3: from frame %4 on it reads every point as 0:0'),
    ('CheckPointsCutOther',
     '%1: точки оружия %2 занимают %3: начиная с кадра %4 игра читает другие точки (кадр %4 как %5, а не %6; '
     'кадры после него — как 0:0)',
     '%1: %2 grip points take %3: from frame %4 on it reads other points (frame %4 as %5, not %6; the frames '
     'after it as 0:0)'),
]


def ini_value(text):
    """The value as the INI reader gives it back: blanks at an end, or enclosing quotes, kept in quotes."""
    if text[:1] in ' \t' or text[-1:] in ' \t' or (len(text) >= 2 and text[0] in '"\'' and text[-1] == text[0]):
        return '"%s"' % text
    return text


def catalogue(english):
    pick = (lambda ru, en: en) if english else (lambda ru, en: ru)
    if english:
        lines = ['; Vesmer catalogue with an English interface: the same kinds as vesmer.ini, English',
                 '; names, every caption, hint and menu item of the window in [Interface], and every',
                 '; message, report and dialog text in [Messages].',
                 '; It is a drop-in: copy it over vesmer.ini beside the program (the weapon sprites',
                 '; in Weapons\\ stay as they are); vesmer-cli takes it as `--catalogue vesmer-en.ini`.']
    else:
        lines = ['; Vesmer catalogue: the animation and weapon kinds the editor knows, the level names',
                 '; of the pain and death sounds and the preview colours. vesmer-en.ini beside it is',
                 '; the same with an English interface.']
    lines += ['; Written by make_catalogue.py: change that and run it rather than editing this file.', '']
    lines += ['[General]', '; preview background and the player colour the masks are tinted in']
    lines += ['bg_R=%d' % BACKGROUND[0], 'bg_G=%d' % BACKGROUND[1], 'bg_B=%d' % BACKGROUND[2]]
    lines += ['p_R=%d' % PLAYER[0], 'p_G=%d' % PLAYER[1], 'p_B=%d' % PLAYER[2]]
    lines += ['Animations=%d' % len(ANIMATIONS), 'Weapons=%d' % len(WEAPONS),
              '; a weapon kind has one sprite per suffix: Weapons\\<ID><suffix>.tga',
              'SuffixN=%d' % len(SUFFIXES)]
    lines += ['Suffix%d=%s' % (i, s) for i, s in enumerate(SUFFIXES)]
    lines += ['Pain=%d' % len(PAIN), 'Die=%d' % len(DIE), '']
    lines += ['[Animations]', '; A<n>Suffix: which weapon sprite the animation shows (0 = Suffix0)']
    for n, (anim_id, ru, en, suffix, weapon) in enumerate(ANIMATIONS, 1):
        lines += ['A%dID=%s' % (n, anim_id), 'A%dName=%s' % (n, pick(ru, en)), 'A%dSuffix=%d' % (n, suffix),
                  'A%dShowWeapon=%d' % (n, weapon)]
    lines += ['', '[Weapons]', '; W<n>X, W<n>Y: the pixel of the sprite the hand holds']
    for n, (weapon_id, ru, en, x, y) in enumerate(WEAPONS, 1):
        lines += ['W%dID=%s' % (n, weapon_id), 'W%dName=%s' % (n, pick(ru, en)), 'W%dX=%d' % (n, x),
                  'W%dY=%d' % (n, y)]
    lines += ['', '[Pain]'] + ['P%d=%s' % (n, pick(*names)) for n, names in enumerate(PAIN, 1)]
    lines += ['', '[Die]'] + ['D%d=%s' % (n, pick(*names)) for n, names in enumerate(DIE, 1)]
    lines += ['', '[Interface]']
    if english:
        lines += ['; the language of the buttons of Qt\'s own dialogs; Russian when not given',
                  'Language=en', '; captions']
        lines += ['%s=%s' % item for item in CAPTIONS]
        lines += ['; hints']
        lines += ['%s/hint=%s' % item for item in HINTS]
        lines += ['; menu']
        lines += ['%s=%s' % item for item in MENU]
    else:
        lines += ['; Replaces texts of the window. The key is a control\'s name for its caption, the',
                  '; name and "/hint" for its hint, N1..N15 for the menu\'s items; a key that is not',
                  '; here keeps the built-in Russian text. vesmer-en.ini lists every name. Example:',
                  ';Label4=Анимации:',
                  ';sbMOpen/hint=Открыть модель',
                  ';N7=Закрыть']
    lines += ['', '[Messages]']
    if not english:
        lines += ['; Every text of the window\'s messages, reports and dialogs, and of the check before',
                  '; packing, by name, as the program has it built in; change one here to change it ("%1"',
                  '; stands for what the text names). A name taken out keeps the built-in text.']
    lines += ['; messages, reports and dialogs of the window']
    lines += ['%s=%s' % (key, ini_value(pick(ru, en))) for key, ru, en in MESSAGES]
    lines += ['; the check before packing: its problems and the files they name']
    lines += ['%s=%s' % (key, ini_value(pick(ru, en))) for key, ru, en in CHECK_MESSAGES]
    return '\r\n'.join(lines) + '\r\n'


def main():
    for name, english in (('vesmer.ini', False), ('vesmer-en.ini', True)):
        with open(os.path.join(HERE, name), 'wb') as f:
            f.write(catalogue(english).encode('cp1251'))
        print('wrote', name)


if __name__ == '__main__':
    main()
