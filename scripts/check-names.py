#!/usr/bin/env python3
"""Fails on a form-designer name in the code: a numbered window or control of any designer
type (Form3, Command7, List1, Shape1, Line1, CommonDialog1, Player2Volume, ...), a control
named with a designer prefix (cmdOK, txtName, lstFiles, frmMain), a numbered form local
(f2, frm1), a form event (Form_Load), a menu member in the designer's style (mnuKASANE), one
of the designer's names listed below as a whole identifier, or a file named after one; and
on a name taken from another runtime: its conversions (CInt, CLng, CStr, ...), its handles
(hWnd, hDC, HWND, ...) and routines (an event pump, an imaging library's start-up, a media
command's reply, drag-and-drop events, argument passing, the play-sound calls and flags);
and on a romanised macro word or a desktop program's name in an identifier.
Windows, controls and handlers are named by role. Texts in quotes are the program's own and
are not looked at (a macro's keyword "menu1" is one).
Usage: check-names.py [--root DIR] (default: the repository holding this script)."""
import os
import pathlib
import re
import subprocess
import sys

# The designer's control types: one followed by a digit is a control's designer name; a
# player's number also inside a longer name (KeepPlayer2Running).
CONTROLS = ("Form|Command|Text|List|Label|Check|Option|Picture|Timer|Combo|Frame|Image|Shape|"
            "Line|CommonDialog|Dir|Drive|File|HScroll|VScroll|Calendar|Lead|MSFlexGrid|Grid|"
            "WindowsMediaPlayer|MediaPlayer|Player|Slider|ProgressBar|StatusBar|Toolbar|"
            "TabStrip|ListView|TreeView|ImageList|RichTextBox|UpDown|MMControl|Winsock|Data|"
            "OLE|Animation|MSComm|Inet")
# The designer's prefixes of a control's or form's name (cmdOK, txtName, lstFiles, frmMain);
# "pic" is left out, as the role name picButtons keeps it.
PREFIXES = "cmd|txt|lst|lbl|chk|opt|cbo|cmb|tmr|fra|frm|shp|hsb|vsb|drv|cdl"
DESIGNER = re.compile(
    r"\b(?:(?:" + CONTROLS + r")\d+\w*|\w*[Pp]layer\d\w*|(?:form|frm)\d+\w*|Form_[A-Z]\w*"
    r"|(?:" + PREFIXES + r")[A-Z0-9]\w*|frm|mnu\w+|nmu\w+)\b")
# Every designer name the code has replaced, each matched as a whole identifier.
NAMES = """
    BMP_Click Calendar1 Calendar1_Click Calendar2 Calendar2_Click Calendar_NewMonth Check1
    Check1_Click Check2 Check2_Click Check3 Check3_Click Check4 Check4_Click Check5
    Check5_Click Check6 Check6_Click Combo1 Combo1_Click Combo2 Combo3 Command1 Command10
    Command10_Click Command11 Command11_Click Command12 Command12_Click Command13
    Command13_Click Command14 Command14_Click Command15 Command15_Click Command16
    Command16_Click Command17 Command17_Click Command18 Command18_Click Command19
    Command19_Click Command1_Click Command2 Command20 Command20_Click Command21
    Command21_Click Command22 Command22_Click Command23 Command23_Click Command24
    Command24_Click Command25 Command25_Click Command2_Click Command3 Command3_Click
    Command4 Command4_Click Command5 Command5_Click Command6 Command6_Click Command7
    Command7_Click Command8 Command8_Click Command9 Command9_Click Dir1 Dir1_Change Drive1
    Drive1_Change File1 File1_Click Form1 Form10 Form10Edits Form10IfLoaded Form10List1
    Form10Slot Form10Test Form11 Form11IfLoaded Form11Slot Form12 Form12IfLoaded Form12Slot
    Form12Test Form13 Form13IfLoaded Form13Slot Form13Test Form14 Form14IfLoaded
    Form14Layout Form14Programme Form14Slot Form15 Form15IfLoaded Form15Slot Form16
    Form16IfLoaded Form16Slot Form17 Form17IfLoaded Form17Slot Form18 Form18IfLoaded
    Form18Slot Form19 Form19IfLoaded Form19Slot Form1IfLoaded Form1Slot Form1Tick
    Form1Timer4_Timer Form2 Form20 Form20IfLoaded Form20PermissionTest Form20Slot Form20Test
    Form21 Form21IfLoaded Form21Slot Form22 Form22IfLoaded Form22Slot Form23 Form23IfLoaded
    Form24 Form24IfLoaded Form2IfLoaded Form2Slot Form3 Form3IfLoaded Form3List1 Form3List2
    Form3Slot Form3Test Form4 Form4IfLoaded Form4Slot Form5 Form5IfLoaded Form5Slot Form7
    Form7IfLoaded Form7Slot Form8 Form8IfLoaded Form8Slot Form9 Form9IfLoaded Form9List1
    Form9Slot Form_Activate Form_Click Form_DblClick Form_Deactivate Form_KeyDown
    Form_KeyPress Form_Load Form_LostFocus Form_MouseDown Form_Paint Form_QueryUnload
    Form_Resize Form_Unload Frame1 Frame2 HScroll1 HScroll1_Change Image1 Image1_Click
    Image1_MouseDown JPEG_Click Label1 Label1_Click Label2 Label3 Label4 Label5 Label6
    Label7 Lead1 Lead2 List1 List1_Click List1_DblClick List1_KeyDown List1_OLEDragDrop
    List2 MSFlexGrid1 MSFlexGrid1_DblClick MSFlexGrid1_EnterCell MSFlexGrid1_GotFocus
    MSFlexGrid1_KeyDown MSFlexGrid1_OLEDragDrop Option1 Option1_Click Option2 Option2_Click
    P2 P2_Click P2_KeyDown P3 P4 PNG_Click Picture1 Picture1_Click Picture1_MouseDown
    Picture1_MouseMove Picture2 Picture2_Click Picture2_KeyDown Picture3 Picture4
    ResetSlidescreen ResetSlidescreen2 Slidescreen Slidescreen2 Slidescreen2IfLoaded
    SlidescreenChild SlidescreenIfLoaded SlidescreenShowTest SlidescreenTick
    SlidescreenTimer1_Timer Text1 Text1_OLEDragDrop Text2 Timer1 Timer1_Timer Timer2 Timer3
    Timer3_Timer Timer4 VScroll1 VScroll1_Change WindowsMediaPlayer1
    WindowsMediaPlayer1_Click WindowsMediaPlayer1_KeyPress WindowsMediaPlayer2 cdRN check1_
    check2_ command2_ command3_ command4_ command5_ form1 form10 form11 form12 form13 form14
    form15 form16 form17 form18 form19 form2 form20 form21 form22 form23 form24 form3
    form3_test form4 form5 form7 form8 form9 form9_test image1_ koukaari label1_
    mainwindow::MainWindow menu1 menu2 menu3 menu4 menu5 menuHEAD menuHEAD_Click mnuAUT
    mnuAUTO mnuAUT_Click mnuCD mnuCDM mnuCDR mnuCDRND mnuCDRND_Click mnuCDRP mnuCDR_Click
    mnuCDW mnuCDWAV mnuCDWAV_Click mnuCD_Click mnuCTL mnuCTL_Click mnuCTL_P mnuCTL_P_Click
    mnuCTRL mnuCTRL_P mnuDOU mnuDOUKI mnuDOU_Click mnuFILE mnuFULL mnuFULL_FL
    mnuFULL_FL_Click mnuGAI mnuGKO mnuGYOMI mnuHAIHU mnuHAIHU_Click mnuHEADER mnuHICHI
    mnuHICHI_Click mnuHKO mnuHKO_Click mnuHKSP mnuHKSP_Click mnuHYO mnuHYUJIICHI mnuICHI
    mnuICHI_Click mnuJYU mnuJYUF mnuJYUF_Click mnuKA mnuKAHAI mnuKAIRO mnuKAIRO_Click
    mnuKASANE mnuKASANE_Click mnuKASAS mnuKASAS_Click mnuKOICHI mnuKOICHI1 mnuKOICHI1_Click
    mnuKOU mnuKOU_Click mnuKS mnuKSP mnuKSPSEL mnuKSPSEL_Click mnuKUFL mnuKUFL_Click mnuKURI
    mnuKYOUTU mnuLSA mnuLSAKU mnuLSAKU_Click mnuNEW mnuNEW_Click mnuOPEN mnuOPEN_Click
    mnuOPTION mnuOTO mnuRAND mnuRANDFL mnuRANDFL_Click mnuREADME mnuREADME_Click mnuRENF
    mnuRENF_Click mnuSAVE mnuSAVE_Click mnuSETU mnuSIZE mnuSIZE0 mnuSIZE_Click mnuSKSP
    mnuSKSP_Click mnuSOP mnuSOP1 mnuSOP1_Click mnuSTCH mnuSTKAKU mnuSTKAKU_Click mnuSUB
    mnuSUB_Click mnuSYOU mnuSYOUKO mnuSYOUKO_Click mnuTEXT mnuTEXT0 mnuTEXT_Click mnuTIME
    mnuTIME_Click mnuURU mnuURU_Click mnuWAVLIST mnuYOMI mnuYOMI_Click nasi nasi_Click
    nmuEND nmuEND_Click option1_ picture1_ picture2_ s_set set_cal slidescreen slidescreen2
    text2_
""".split()
# Two names of the second player that say its number, and, in C++ only (a shell's "cut -f1"
# is no window), the local names of the main and the work window; written so that a rename
# of the names themselves leaves these patterns be.
NAMES_BY_PATTERN = [r"KeepPlayer[2]Running", r"PlayLinkedWavOnPlayer[2]"]
# Another runtime's names: anywhere in an identifier, or (the short ones) as a whole one or
# its first word: its conversions (CInt, CLng, CStr, ...), its handles (hWnd, hDC, HWND, ...)
# and its calls. Each is written so that this file does not name it whole.
RUNTIME = re.compile(
    r"\b(?:\w*(?:Do[E]vents|Gdi[p]lus|[Mm]ci[A-Z]|OLE[D]rag|OLE[D]rop|By[V]al|By[R]ef|H[w]nd|h[W]nd"
    r"|[Pp]lay[S]ound|Shell[E]xecute|[S]endMessage|[P]ostMessage|SetWindow[P]os"
    r"|Bit[B]lt|Stretch[B]lt|Get[T]ickCount|Private[P]rofile|Windows[D]irectory)\w*"
    r"|CopyFile[A]|SearchWindows[D]ir|v[b]|v[b][A-Z]\w*|h[w]nd|kSn[d][A-Z]\w*"
    r"|C(?:In[t]|Ln[g]|St[r]|Db[l]|Sn[g]|Boo[l]|Byt[e]|Dat[e]|Va[r]|Cu[r]|De[c])(?:[A-Z_]\w*)?"
    r"|h(?:D[C]|Bitma[p]|Bm[p]|Ico[n]|Men[u]|Fon[t]|Pa[l]|Instanc[e]|Modul[e]|Brus[h]|Rg[n])"
    r"(?:[A-Z_]\w*)?|hd[c]|H(?:WN[D]|D[C]|BITMA[P]|ICO[N]|MEN[U]|FON[T]|PALETT[E]|INSTANC[E]"
    r"|MODUL[E]|BRUS[H]|RG[N]|ANDL[E])|LP(?:CSTR|STR|VOID))\b")
# A form's local by number (f1, f4) is a C++ name only: a shell's "cut -f1" is none.
CPP_NAMES_BY_PATTERN = [r"f[0-9]+"]
# Romanised macro words and a desktop program's name inside an identifier: the macro's
# keywords stay in its quoted texts, an identifier says the role in English.
ROMANISED = re.compile(r"\b\w*(?:Telo[p]|Kag[e]|Zur[e]|Kouk[a]|Notepa[d])\w*"
                       r"|\b(?:telo[p]|kag[e]|zur[e]|kouk[a])(?:[A-Z0-9_]\w*)?\b")


def whole(names):
    return re.compile(r"(?<![\w:])(?:" + "|".join(names) + r")(?!\w)")


LISTED = whole([re.escape(n) for n in sorted(NAMES, key=len, reverse=True)] + NAMES_BY_PATTERN)
CPP_LISTED = whole(CPP_NAMES_BY_PATTERN)
STRING = re.compile(r'R"(\w*)\((?:.|\n)*?\)\1"|"(?:\\.|[^"\\\n])*"' + r"|'(?:\\.|[^'\\\n])'")
SOURCES = re.compile(r"\.(?:cpp|h|py|sh|cmake)$|CMakeLists\.txt$")

args = sys.argv[1:]
root = pathlib.Path(args[args.index("--root") + 1] if "--root" in args else
                    pathlib.Path(__file__).resolve().parent.parent).resolve()
me = pathlib.Path(__file__).resolve()
files = subprocess.check_output(["git", "ls-files"], text=True, cwd=root).split()
found = []
for path in files:
    if DESIGNER.search(path.rsplit("/", 1)[-1]):
        found.append(f"{path}: the file is named after a form-designer name")
    if (not SOURCES.search(path) or path.startswith("tests/fixtures/") or
            (root / path).resolve() == me or not os.path.isfile(root / path)):
        continue
    try:
        text = (root / path).read_text(encoding="utf-8")
    except UnicodeDecodeError:
        continue
    # Strings become blanks of the same lines, so line numbers stay right.
    code = STRING.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    for number, line in enumerate(code.split("\n"), 1):
        hits = {m.start(): m.group(0) for m in DESIGNER.finditer(line)}
        hits.update({m.start(): m.group(0) for m in LISTED.finditer(line)})
        hits.update({m.start(): m.group(0) for m in RUNTIME.finditer(line)})
        hits.update({m.start(): m.group(0) for m in ROMANISED.finditer(line)})
        if path.endswith((".cpp", ".h")):
            hits.update({m.start(): m.group(0) for m in CPP_LISTED.finditer(line)})
        for _, name in sorted(hits.items()):
            found.append(f"{path}:{number}: {name}")
if found:
    print("Form-designer or another runtime's names; name them by role:")
    print("\n".join(found))
    sys.exit(1)
