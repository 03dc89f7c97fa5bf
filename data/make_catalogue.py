#!/usr/bin/env python3
"""Writes the bundled catalogues: data/vesmer.ini (Russian, the interface's own language) and
data/vesmer-en.ini (the same kinds, with English names and an [Interface] section that turns every
caption, hint and menu item of the window into English).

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
]
MENU = [
    ('N1', 'Model'), ('N3', 'New'), ('N4', 'Open'), ('N2', 'Save'), ('N5', 'Save and pack'),
    ('acExport', 'Export animation...'),
    ('RecentMenu', 'Recent files'), ('N7', 'Exit'),
    ('N8', 'Panels'), ('N9', 'Model'), ('N10', 'Animation'), ('N11', 'Rendering'),
    ('N12', 'Weapon placement'), ('N14', 'Sounds'), ('N13', 'Gibs'),
    ('mnEdit', 'Edit'), ('acUndo', 'Undo'), ('acRedo', 'Redo'),
    ('mnView', 'View'),
    ('mnPoints', 'Points'), ('acPointToNext', 'Point to the next frame, and go there'),
    ('acPointToAll', 'Point to every frame'), ('acShiftPoints', 'Shift every frame\'s point...'),
    ('acCopyWeaponPoints', 'Points of another weapon, shifted...'), ('acOnionSkin', 'Onion skin: previous frame and point path'),
    ('acFollowHand', 'Follow the hand: next frames'), ('acFollowHandBoth', 'Follow the hand: every frame'),
    ('acMarkerPoints', 'Points from a marker picture...'), ('acTrackAllWeapons', 'Found points to every weapon'),
    ('acTrackSettings', 'Hand following settings...'),
    ('N15', '?'),
]


# The window's messages that the catalogue may replace, by name: the English texts of vesmer-en.ini.
MESSAGES = [
    ('ModelNotFound', 'The model description file "%1" is not found.'),
    ('ModelIsFolder', '"%1" is a folder, not a model description file.'),
    ('ModelNotRegular', '"%1" is not a regular file (a pipe, socket or device): it cannot be opened as a model '
                        'description file.'),
    ('SettingsUnwritable', 'The editor\'s settings cannot be written to "%1": the recent files and the settings of '
                           'following the hand will not be kept for the next start.'),
    ('FileChanged', 'The file was changed by another program after it was opened. Overwrite it?'),
    ('FileChangedOverwrite', 'Overwrite'), ('FileChangedReopen', 'Open again'), ('FileChangedCancel', 'Cancel'),
    ('TrackSettingsRange', 'The settings of following the hand are out of range: correct them in the Points menu.'),
]


def catalogue(english):
    pick = (lambda ru, en: en) if english else (lambda ru, en: ru)
    if english:
        lines = ['; Vesmer catalogue with an English interface: the same kinds as vesmer.ini, English',
                 '; names, and every caption, hint and menu item of the window in [Interface].',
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
    if english:
        lines += ['%s=%s' % item for item in MESSAGES]
    else:
        lines += ['; Replaces messages of the window, by name; a name that is not here keeps the built-in',
                  '; Russian text ("%1" stands for what the message names). vesmer-en.ini lists every name.']
    return '\r\n'.join(lines) + '\r\n'


def main():
    for name, english in (('vesmer.ini', False), ('vesmer-en.ini', True)):
        with open(os.path.join(HERE, name), 'wb') as f:
            f.write(catalogue(english).encode('cp1251'))
        print('wrote', name)


if __name__ == '__main__':
    main()
