"""My Favorite: F3 on the Advanced Mode opens the Setup Tree Map. Enter on a question of the
tree adds it to the list at the right, Delete on an entry of the list removes it and F4 opens
its page at the question. After F10 and "Ok" the list is in `MyFav` and the My Favorite tab
shows its rows, also after the reset. Every key waits for the trace line of what it brings."""
import struct

from machine import scenario

FAVORITES_VENDOR = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
PAGE_AREA = (0x1A, 0x1E, 0x24)
# The tree map's band behind its columns.
TREE_BAND = (0x1E, 0x22, 0x28)
FORM_FAVORITES = 10003
FORM_MAIN = 10004
FORM_ADVANCED = 10010
FORM_CPU = 10011  # the Advanced page's first submenu
# The board's default list: the questions of its tuning, Advanced and Boot pages that it names.
DEFAULT_FAVORITES = 11


def _settled(m, timeout=30):
    """The screen once two shots in a row agree."""
    last = None

    def calm(shot):
        nonlocal last
        same = last is not None and shot.rgb == last.rgb
        last = shot
        return same
    return m.wait_for_screen(calm, timeout=timeout, interval=0.6)


def _design(screen, x, y):
    """A point of the 1024 x 768 design on this screen."""
    return int(x * screen.width / 1024), int(y * screen.height / 768)


def _enter_advanced_mode(m):
    m.wait_for_trace(r"^lumo: waiting for hot keys$", timeout=90)
    m.key("delete")
    m.wait_for_trace(r"^lumo: setup shown$", timeout=120)
    m.open_advanced_mode()
    m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == PAGE_AREA, timeout=60)
    _settled(m)


def _open_tree_map(m, name=None):
    m.key("f3")
    m.wait_for_trace(rf"^lumo: tree map branch shown, form {FORM_MAIN:X}$", timeout=30)
    m.wait_for_trace(r"^lumo: setup tree map shown$", timeout=30)
    m.wait_for_screen(lambda s: s.pixel(*_design(s, 5, 300)) == TREE_BAND, timeout=30)
    shot = _settled(m)
    if name:
        m.screenshot(name)
    return shot


def _added(m):
    return int(m.wait_for_trace(r"^lumo: favourite added, question ([0-9A-F]+)$",
                                timeout=30).group(1), 16)


def _white_box(screen, area=(0, 0, 1024, 768)):
    """Whether a white box of at least 60 x 16 pixels lies in the design area: the tooltip."""
    white = (0xFF, 0xFF, 0xFF)
    x0, y0 = _design(screen, *area[:2])
    x1, y1 = _design(screen, *area[2:])
    for y in range(y0, min(y1, screen.height) - 16, 8):
        for x in range(x0, min(x1, screen.width) - 60, 20):
            if all(screen.pixel(x + dx, y + dy) == white for dx in (0, 30, 60) for dy in (0, 16)):
                return True
    return False


# Below the MyFavorite(F3) button of the frame's top bar.
BELOW_FAVORITE_BUTTON = (600, 70, 780, 125)


def _stored_favorites(m):
    stored = m.variable("MyFav", FAVORITES_VENDOR)
    assert stored is not None, "MyFav was not stored"
    data = bytes(stored.data)
    return [struct.unpack_from("<HHH", data, at) for at in range(0, len(data) - 5, 6)]


def _shortcut_row(screen, index):
    """A point in the index-th row of the favourites' list."""
    return _design(screen, 760, 108 + 2 + 2 + 27 * index + 13)


@scenario(timeout=600)
def the_tree_map_adds_removes_and_opens_favourites(run):
    with run.machine() as m:
        _enter_advanced_mode(m)
        screen = _open_tree_map(m, "tree-map")
        # The Main page's first question has the focus: Enter adds it at the end of the list.
        m.key("ret")
        question = _added(m)
        _settled(m)
        m.screenshot("tree-map-added")
        # Enter on the same question again changes nothing.
        # The new entry is the last of the list: Delete removes it.
        m.click(*_shortcut_row(screen, DEFAULT_FAVORITES))
        _settled(m)
        m.key("delete")
        removed = int(m.wait_for_trace(r"^lumo: favourite removed, question ([0-9A-F]+)$",
                                       timeout=30).group(1), 16)
        assert removed == question, f"removed {removed:X}, added {question:X}"
        _settled(m)
        m.screenshot("tree-map-removed")
        # F4 on the first entry opens its page at the question.
        m.click(*_shortcut_row(screen, 0))
        _settled(m)
        m.key("f4")
        m.wait_for_trace(r"^lumo: form page shown, form 2719$", timeout=30)
        m.wait_for_trace(r"^lumo: favourite opened, question ([0-9A-F]+)$", timeout=30)
        _settled(m)
        m.screenshot("favourite-opened")


# The help label under the favourites' list, on the design.
HELP_LABEL = (657, 516, 1006, 616)


def _help_label(screen):
    x0, y0, x1, y1 = (int(v * screen.width / 1024) if i % 2 == 0 else
                      int(v * screen.height / 768) for i, v in enumerate(HELP_LABEL))
    return [screen.pixel(x, y) for y in range(y0, y1, 2) for x in range(x0, x1, 3)]


@scenario(timeout=600)
def the_help_label_tells_what_the_focused_question_of_the_tree_does(run):
    with run.machine() as m:
        _enter_advanced_mode(m)
        instructions = _help_label(_open_tree_map(m, "tree-map-instructions"))
        # Down to the next question: its own help takes the place of the instructions.
        m.key("down")
        m.wait_for_screen(lambda s: _help_label(s) != instructions, timeout=30)
        first = _help_label(_settled(m))
        m.screenshot("tree-map-question-help")
        assert first != instructions
        # And the next one's help takes the place of that.
        m.key("down")
        m.wait_for_screen(lambda s: _help_label(s) != first, timeout=30)
        second = _help_label(_settled(m))
        m.screenshot("tree-map-next-question-help")
        assert second not in (instructions, first)


@scenario(timeout=600)
def submenus_expand_in_the_tree_and_their_questions_can_be_added(run):
    with run.machine() as m:
        _enter_advanced_mode(m)
        # The frame's button tells what it does while the pointer rests on it, right below the
        # button, also when the pointer jumped there from far away.
        screen = m.screenshot()
        m.move(*_design(screen, 100, 500))
        _settled(m)
        m.move(*_design(screen, 682, 57))
        m.wait_for_screen(lambda s: _white_box(s, BELOW_FAVORITE_BUTTON), timeout=30)
        _settled(m)
        m.screenshot("favorite-button-tip")
        screen = _open_tree_map(m)
        # The Advanced page's branch: its first row, CPU Configuration, is a submenu.
        m.click(*_design(screen, 78, 188))
        m.wait_for_trace(rf"^lumo: tree map branch shown, form {FORM_ADVANCED:X}$", timeout=30)
        collapsed = _settled(m)
        m.key("right")
        expanded = m.wait_for_screen(lambda s: s.rgb != collapsed.rgb, timeout=30)
        _settled(m)
        m.screenshot("tree-map-expanded")
        # Down enters the submenu's first question; Enter adds it.
        m.key("down")
        _settled(m)
        m.key("ret")
        m.wait_for_trace(rf"^lumo: favourite added, form {FORM_CPU:X}$", timeout=30)
        _settled(m)
        # Up returns to the submenu, which Enter adds too; Left folds it again.
        m.key("up")
        _settled(m)
        m.key("ret")
        m.wait_for_trace(rf"^lumo: favourite added, form {FORM_ADVANCED:X}$", timeout=30)
        _settled(m)
        m.key("left")
        collapsed = m.wait_for_screen(lambda s: s.rgb != expanded.rgb, timeout=30)
        _settled(m)
        m.screenshot("tree-map-collapsed")
        # The bar's button opens every submenu of the branch and then reads "collapse all".
        m.click(*_design(collapsed, 245, 641))
        m.wait_for_screen(lambda s: s.rgb != collapsed.rgb, timeout=30)
        _settled(m)
        m.screenshot("tree-map-expand-all")
        # On the My Favorite tab the submenu opens its page, and Esc there comes back.
        m.key("esc")
        m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == PAGE_AREA,
                          timeout=30)
        screen = _settled(m)
        m.click(*_design(screen, 93, 94))
        m.wait_for_trace(rf"^lumo: my favorite rows built, favourites {DEFAULT_FAVORITES + 2:X}$",
                         timeout=30)
        m.wait_for_trace(rf"^lumo: form page shown, form {FORM_FAVORITES:X}$", timeout=30)
        screen = _settled(m)
        m.screenshot("my-favorite-submenu")
        m.click(*_design(screen, 100, 128 + 30 * (DEFAULT_FAVORITES + 1)))
        m.wait_for_trace(rf"^lumo: form page shown, form {FORM_CPU:X}$", timeout=30)
        _settled(m)
        m.key("esc")
        m.wait_for_trace(rf"^lumo: form page shown, form {FORM_FAVORITES:X}$", timeout=30)
        _settled(m)


@scenario(timeout=900)
def a_saved_list_is_in_myfav_and_the_my_favorite_tab_after_the_reset(run):
    with run.machine() as m:
        _enter_advanced_mode(m)
        _open_tree_map(m)
        m.key("ret")
        question = _added(m)
        # Esc leaves the tree map; F10 and "Ok" save and reset.
        m.key("esc")
        m.wait_for_screen(lambda s: s.pixel(s.width // 2, s.height // 2) == PAGE_AREA,
                          timeout=30)
        _settled(m)
        m.key("f10")
        m.wait_for_trace(r"^lumo: save and reset dialog shown$", timeout=30)
        _settled(m)
        m.key("ret")
        _enter_advanced_mode(m)
        # The My Favorite tab lists the defaults and the added question.
        screen = m.screenshot()
        m.click(*_design(screen, 93, 94))
        m.wait_for_trace(rf"^lumo: my favorite rows built, favourites {DEFAULT_FAVORITES + 1:X}$",
                         timeout=30)
        m.wait_for_trace(rf"^lumo: form page shown, form {FORM_FAVORITES:X}$", timeout=30)
        _settled(m)
        m.screenshot("my-favorite-tab")
    favorites = _stored_favorites(m)
    assert len(favorites) == DEFAULT_FAVORITES + 1, favorites
    assert favorites[-1][0] == question and favorites[-1][2] == FORM_MAIN, favorites
    deleted_all = m.variable("CheckFavDelAll", FAVORITES_VENDOR)
    assert deleted_all is not None and bytes(deleted_all.data) == b"\0", deleted_all


@scenario(timeout=600)
def the_tree_map_at_a_scaled_mode(run):
    # With 2 MiB of video memory the platform offers no 1024 x 768 mode: the design is scaled.
    with run.machine(qemu_flags=("-global", "VGA.vgamem_mb=2")) as m:
        _enter_advanced_mode(m)
        screen = _open_tree_map(m, "tree-map-scaled")
        assert screen.width != 1024, f"the screen is {screen.width} x {screen.height}"
