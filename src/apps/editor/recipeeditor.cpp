/*
 * Edits one norm block as a table of lines and computes the portion cost, the recommended price
 * and the margins. The block is either a dish recipe in njidla.nrm or a raw-material recipe in
 * nsurov.nrm. editDishRecipe and editMaterialRecipe read the block, set the mode and code, reset
 * the window and load the lines; edit() then runs the dialog modally and returns m_result, which
 * only save() fills. RecipeGridModel reports each typed code or quantity through its edited hook,
 * and every recompute ends in refreshResults. m_updating stops adjustCell from reacting while the
 * code moves the current cell itself.
 */
#include "recipeeditor.h"

#include "core/records/normfile.h"
#include "core/records/recipecalculation.h"
#include "materialpicker.h"
#include "ui/digitcolumndelegate.h"
#include "ui/gridpainting.h"
#include "ui/keyaction.h"
#include "ui/maskedcelldelegate.h"
#include "ui/messagebox.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Talirex {

// The recipe's lines; the user types only codes and quantities, and each
// such edit is reported so the line can be looked up and recomputed.
class RecipeGridModel : public QAbstractTableModel
{
public:
    // Called after every accepted edit with its row and column. The dialog sets it to look the
    // material up or to recompute the line.
    std::function<void(int row, int column)> edited;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : RecipeLine::ColumnCount;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_lines[index.row()].text(index.column());
        if (role == Qt::TextAlignmentRole) {
            const bool centred = index.column() == RecipeLine::Code || index.column() == RecipeLine::Unit;
            return QVariant::fromValue(Qt::AlignVCenter | (centred ? Qt::AlignHCenter : Qt::AlignLeft));
        }
        return {};
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Only Code and Quantity are editable. Name, unit, unit price and cost come from the
        // lookup and the computation.
        if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
            return false;
        m_lines[index.row()].setText(index.column(), value.toString().trimmed());
        Q_EMIT dataChanged(index, index);
        // dataChanged goes out before the hook, and the hook may then replace the whole line
        // through setLine.
        if (edited)
            edited(index.row(), index.column());
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags result = QAbstractTableModel::flags(index);
        if (index.column() == RecipeLine::Code || index.column() == RecipeLine::Quantity)
            result |= Qt::ItemIsEditable;
        return result;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const QStringList headers{u"Kód"_s,    u"Název"_s,    u"Jedn."_s,
                                         u"Cena/J"_s, u"Množství"_s, u"Cel.Cena"_s};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return headers.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    const QList<RecipeLine> &lines() const { return m_lines; }
    const RecipeLine &line(int row) const { return m_lines[row]; }
    void setLines(const QList<RecipeLine> &lines)
    {
        beginResetModel();
        m_lines = lines;
        endResetModel();
    }
    // Replaces a line in place and repaints all of its columns, without resetting the model, so
    // the current cell and selection stay.
    void setLine(int row, const RecipeLine &line)
    {
        m_lines[row] = line;
        Q_EMIT dataChanged(index(row, 0), index(row, RecipeLine::ColumnCount - 1));
    }
    void insertEmptyLine(int row)
    {
        beginInsertRows({}, row, row);
        m_lines.insert(row, RecipeLine());
        endInsertRows();
    }
    void removeLine(int row)
    {
        beginRemoveRows({}, row, row);
        m_lines.remove(row);
        // Calls that remove the last row are routed elsewhere, so the model keeps at least one
        // line.
        endRemoveRows();
    }

private:
    QList<RecipeLine> m_lines;
};

namespace {

QLabel *resultLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}

} // namespace

// The model is created without a parent and handed to the dialog right after, in the body.
RecipeEditor::RecipeEditor(const QString &normsFolder, std::function<QList<RawMaterial>()> currentMaterials,
                           QWidget *parent)
    : QDialog(parent),
      m_normsFolder(normsFolder),
      m_currentMaterials(std::move(currentMaterials)),
      m_model(new RecipeGridModel),
      m_grid(new QTableView(this)),
      m_totalCost(resultLabel(u"totalCost"_s, this)),
      m_coefficient(new QLineEdit(u"1"_s, this)),
      m_recommendedPrice(resultLabel(u"recommendedPrice"_s, this)),
      m_recommendedProfit(resultLabel(u"recommendedProfit"_s, this)),
      m_currentPrice(new QLineEdit(this)),
      m_currentMargin(resultLabel(u"currentMargin"_s, this)),
      m_currentProfit(resultLabel(u"currentProfit"_s, this)),
      m_toCurrentButton(new QPushButton(u"&Změnit prod. cenu na dop."_s, this)),
      m_picker(new MaterialPicker(this))
{
    setObjectName(u"recipeEditor"_s);
    resize(760, 520);
    m_model->setParent(this);
    // A typed code triggers a lookup of the material, which then recomputes the line. A typed
    // quantity only recomputes the line.
    m_model->edited = [this](int row, int column) {
        if (column == RecipeLine::Code)
            applyCodeRule(row);
        else
            recomputeLine(row);
    };

    m_grid->setObjectName(u"recipeGrid"_s);
    m_grid->setModel(m_model);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key press starts editing. A single click only moves the current cell, and adjustCell may
    // redirect it.
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                            | QAbstractItemView::EditKeyPressed);
    m_grid->verticalHeader()->hide();
    m_grid->setItemDelegateForColumn(RecipeLine::Code, new MaskedCellDelegate(u"LL0999999;1;."_s, this));
    for (int column : {RecipeLine::UnitPrice, RecipeLine::Quantity, RecipeLine::Cost})
        m_grid->setItemDelegateForColumn(column, new DigitColumnDelegate(this));
    QHeaderView *header = m_grid->horizontalHeader();
    // The Name width is 0 because that column is stretched instead of fixed.
    const int widths[RecipeLine::ColumnCount] = {70, 0, 40, 80, 80, 80};
    for (int column = 0; column < RecipeLine::ColumnCount; ++column) {
        if (column != RecipeLine::Name) {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            header->resizeSection(column, widths[column]);
        }
    }
    header->setSectionResizeMode(RecipeLine::Name, QHeaderView::Stretch);
    // Each move of the current cell goes to adjustCell, which may move it again to an editable
    // column.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &RecipeEditor::adjustCell);

    m_coefficient->setObjectName(u"coefficient"_s);
    m_currentPrice->setObjectName(u"currentPrice"_s);
    // The current price stays read-only until beginPriceEdit opens it. eventFilter opens and
    // closes it on focus, click and Enter/Esc.
    m_currentPrice->setReadOnly(true);
    m_currentPrice->setAlignment(Qt::AlignRight);
    m_coefficient->setAlignment(Qt::AlignRight);
    m_coefficient->installEventFilter(this);
    m_currentPrice->installEventFilter(this);
    // The coefficient is never written by reset(), so the margin typed here carries over to the
    // next recipe opened in the same run.
    connect(m_coefficient, &QLineEdit::textChanged, this, &RecipeEditor::refreshResults);

    QFont bold = m_recommendedPrice->font();
    bold.setBold(true);
    m_recommendedPrice->setFont(bold);
    QPalette teal = m_recommendedPrice->palette();
    teal.setColor(QPalette::WindowText, QColor(0, 128, 128));
    m_recommendedPrice->setPalette(teal);

    m_toCurrentButton->setObjectName(u"toCurrentPrice"_s);
    // Without autoDefault the button never becomes the dialog's default, so Enter in a field does
    // not press it.
    m_toCurrentButton->setAutoDefault(false);
    connect(m_toCurrentButton, &QPushButton::clicked, this, &RecipeEditor::recommendedToCurrentPrice);
    auto *priceButton = new QToolButton(this);
    priceButton->setText(u"|"_s);
    // Taking no focus means clicking the button does not send a FocusOut to the price field, which
    // would end its edit unstored.
    priceButton->setFocusPolicy(Qt::NoFocus);
    connect(priceButton, &QToolButton::clicked, this, &RecipeEditor::beginPriceEdit);

    auto *coefficientLabel = new QLabel(u"&Kalkulovaná marže:"_s, this);
    // Alt+A gives the price field focus, and its FocusIn starts the price edit through the event
    // filter.
    coefficientLabel->setBuddy(m_coefficient);
    auto *priceLabel = new QLabel(u"&Aktuální prodejní cena:"_s, this);
    priceLabel->setBuddy(m_currentPrice);
    auto *priceRow = new QHBoxLayout;
    priceRow->addWidget(m_currentPrice, 1);
    priceRow->addWidget(priceButton);

    auto *results = new QGridLayout;
    results->addWidget(new QLabel(u"Pořizovací náklady porce:"_s, this), 0, 0);
    results->addWidget(m_totalCost, 0, 1);
    results->addWidget(coefficientLabel, 1, 0);
    results->addWidget(m_coefficient, 1, 1);
    results->addWidget(new QLabel(u"Cena doporučená:"_s, this), 2, 0);
    results->addWidget(m_recommendedPrice, 2, 1);
    results->addWidget(m_toCurrentButton, 3, 0, 1, 2);
    results->addWidget(priceLabel, 0, 2);
    results->addLayout(priceRow, 0, 3);
    results->addWidget(new QLabel(u"Aktuální marže:"_s, this), 1, 2);
    results->addWidget(m_currentMargin, 1, 3);
    results->addWidget(new QLabel(u"Zisk:"_s, this), 0, 4, 1, 2);
    results->addWidget(new QLabel(u"S doporuč. cenou:"_s, this), 1, 4);
    results->addWidget(m_recommendedProfit, 1, 5);
    results->addWidget(new QLabel(u"Z akt. prodejní ceny:"_s, this), 2, 4);
    results->addWidget(m_currentProfit, 2, 5);
    results->setColumnStretch(6, 1);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(
        new QLabel(u"Klávesy INS/DEL (vložení/odstranění) suroviny | Alt+Z Dopor.cena -> Aktualní"
                   u" | Alt+A Upravení ceny | F7 - Číselník surovin"_s,
                   this));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(results);
    layout->addWidget(status);

    // F7 works anywhere in the dialog. Insert and Delete work only while the grid or its open cell
    // editor has focus.
    addKeyAction(this, {Qt::Key_F7}, [this] { pickMaterial(); });
    addKeyAction(
        m_grid, {Qt::Key_Insert}, [this] { insertLine(); }, Qt::WidgetWithChildrenShortcut);
    addKeyAction(
        m_grid, {Qt::Key_Delete}, [this] { deleteLine(); }, Qt::WidgetWithChildrenShortcut);
}

RecipeEditor::~RecipeEditor() = default;

std::optional<RecipeOutcome> RecipeEditor::editDishRecipe(int code, const QString &name, double price)
{
    // Only codes 1 to 9999 open, which also keeps the quint16 cast below exact.
    if (code < 1 || code > 9999)
        return std::nullopt;
    const QString path = m_normsFolder + u"njidla.nrm"_s;
    const std::optional<QList<NormEntry>> lines = findDishNorm(path, quint16(code));
    // No block and a file that cannot be read are told apart: a recipe shown
    // empty would replace the block it could not read.
    if (!lines && refuseUnreadable(sharedFileProblem(path, FileLimit::Norms)))
        return std::nullopt;
    m_mode = Mode::Dish;
    m_dishCode = quint16(code);
    // reset leaves one empty line, so a dish without a block opens with an empty recipe.
    reset(u"Norma [%1]-%2"_s.arg(code).arg(name), price);
    loadLines(lines);
    return edit();
}

std::optional<RecipeOutcome> RecipeEditor::editMaterialRecipe(const MaterialCode &code, const QString &name,
                                                              double price)
{
    if (code.number <= 0)
        return std::nullopt;
    const QString path = m_normsFolder + u"nsurov.nrm"_s;
    // Every block is needed: the composites are kept out of the recipe.
    const RecordsRead<MaterialNorm> norms = enumerateMaterialNorms(path);
    if (refuseUnreadable(listReadProblem(path, norms, FileLimit::Norms)))
        return std::nullopt;
    m_mode = Mode::Material;
    m_materialCode = code;
    m_composites.clear();
    std::optional<QList<NormEntry>> lines;
    // Every material whose block has lines is collected as a composite. The first block for this
    // code supplies the lines.
    for (const MaterialNorm &norm : norms.records) {
        if (!norm.lines.isEmpty())
            m_composites.append(norm.material);
        if (!lines && norm.material == code)
            lines = norm.lines;
    }
    reset(u"Norma [%1%2]-%3"_s.arg(code.lettersText()).arg(code.number).arg(name), price);
    loadLines(lines);
    return edit();
}

bool RecipeEditor::refuseUnreadable(const std::optional<QString> &problem)
{
    if (!problem)
        return false;
    // The message goes over the calling window when there is one, because this dialog is not on
    // screen yet.
    QWidget *parent = parentWidget() ? parentWidget() : this;
    showMessage(parent, *problem + u"\r\nNormu nyní nelze upravit."_s, u"Normy"_s, MessageIcon::Error);
    return true;
}

// m_result is cleared before exec, so a run closed without saving returns nothing even after an
// earlier save.
std::optional<RecipeOutcome> RecipeEditor::edit()
{
    // At the caller's place and size.
    if (QWidget *caller = QApplication::activeWindow(); caller && caller != this)
        setGeometry(caller->geometry());
    m_result.reset();
    focusGrid(0, RecipeLine::Code);
    exec();
    return m_result;
}

void RecipeEditor::reset(const QString &caption, double price)
{
    setWindowTitle(caption);
    m_openedPrice = price;
    // The recipe starts as a single empty line, and the total is shown as 0 until lines are
    // loaded.
    m_model->setLines({RecipeLine()});
    m_currentPrice->setReadOnly(true);
    m_currentPrice->setText(resultText(price));
    m_totalCost->setText(u"0"_s);
    refreshResults();
}

void RecipeEditor::loadLines(const std::optional<QList<NormEntry>> &entries)
{
    // A missing or empty block leaves the single empty line from reset.
    if (!entries || entries->isEmpty())
        return;
    const QList<RawMaterial> materials = m_currentMaterials();
    const QList<MaterialCode> excluded = excludedMaterials();
    QList<RecipeLine> lines = recipeLinesOf(*entries);
    // Each stored line is filled in from the current material rows. A material in the excluded
    // list is not used.
    for (RecipeLine &line : lines)
        line = withMaterial(line, findRecipeMaterial(materials, line.code, excluded));
    m_model->setLines(lines);
    recomputeTotal();
}

// Dish recipes exclude nothing. A material recipe excludes every composite and the material
// itself, so no recipe can contain a composite or itself.
QList<MaterialCode> RecipeEditor::excludedMaterials() const
{
    if (m_mode == Mode::Dish)
        return {};
    QList<MaterialCode> excluded = m_composites;
    excluded.append(m_materialCode);
    return excluded;
}

void RecipeEditor::applyCodeRule(int row)
{
    const RecipeLine &line = m_model->line(row);
    m_model->setLine(
        row, withMaterial(line, findRecipeMaterial(m_currentMaterials(), line.code, excludedMaterials())));
    recomputeLine(row);
}

void RecipeEditor::recomputeLine(int row)
{
    RecipeLine line = m_model->line(row);
    // A line without a name has no known material. The total becomes the unknown marker instead of
    // a sum, and insertLine refuses new lines until it is a number again.
    if (line.name.isEmpty()) {
        m_totalCost->setText(unknownValueText());
        refreshResults();
        return;
    }
    line.cost = lineCostText(line.unitPrice, line.quantity);
    m_model->setLine(row, line);
    recomputeTotal();
}

// The portion cost is rebuilt from every line's cost text, then the prices and profits are
// refreshed from it.
void RecipeEditor::recomputeTotal()
{
    QStringList costs;
    for (const RecipeLine &line : m_model->lines())
        costs.append(line.cost);
    m_totalCost->setText(portionCostText(costs));
    refreshResults();
}

// Results are computed from the texts on screen: the total label, the typed coefficient and the
// current price.
void RecipeEditor::refreshResults()
{
    const RecipeResults results
        = recipeResults(m_totalCost->text(), m_coefficient->text(), m_currentPrice->text());
    m_recommendedPrice->setText(results.recommendedPrice);
    m_recommendedProfit->setText(results.recommendedProfit);
    m_currentMargin->setText(results.currentMargin);
    m_currentProfit->setText(results.currentProfit);
    colourBySign(*m_recommendedProfit);
    colourBySign(*m_currentProfit);
}

void RecipeEditor::insertLine()
{
    // An open cell editor is committed first, so the check below sees the latest typed value.
    finishCellEdit();
    if (m_totalCost->text() == unknownValueText()) {
        showMessage(this, u"Seznam obsahuje neúplný záznam!"_s, u"Nelze vložit"_s, MessageIcon::Information);
        return;
    }
    // The new line goes in at the current row, pushing that row down. With no current cell it goes
    // to the top.
    const int row = qMax(0, m_grid->currentIndex().row());
    m_model->insertEmptyLine(row);
    // The fresh empty line has no material yet, so the total becomes unknown until a code is
    // entered.
    m_totalCost->setText(unknownValueText());
    refreshResults();
    focusGrid(row, RecipeLine::Code);
}

void RecipeEditor::deleteLine()
{
    finishCellEdit();
    const int row = m_grid->currentIndex().row();
    if (row < 0)
        return;
    if (showMessage(this, u"Opravdu chcete odstranit tento řádek?"_s, u"Odstranění řádku"_s,
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The last remaining line is cleared instead of removed, so the grid always keeps a row to
    // type into.
    if (m_model->rowCount() == 1)
        m_model->setLine(0, RecipeLine());
    else
        m_model->removeLine(row);
    recomputeTotal();
    // Focus stays on the same row number, or on the new last row when the deleted row was the last
    // one.
    focusGrid(qMin(row, m_model->rowCount() - 1), RecipeLine::Code);
}

void RecipeEditor::pickMaterial()
{
    finishCellEdit();
    QList<RawMaterial> offered;
    const QList<MaterialCode> excluded = excludedMaterials();
    for (const RawMaterial &material : m_currentMaterials()) {
        // The picker is offered the same materials the code lookup accepts.
        if (!excluded.contains(material.code))
            offered.append(material);
    }
    const std::optional<QString> code = m_picker->pick(offered);
    const int row = qMax(0, m_grid->currentIndex().row());
    // A picked code is written into the current line and then looked up exactly as if it had been
    // typed.
    if (code) {
        RecipeLine line = m_model->line(row);
        line.code = *code;
        m_model->setLine(row, line);
        applyCodeRule(row);
    }
    focusGrid(row, RecipeLine::Code);
}

void RecipeEditor::recommendedToCurrentPrice()
{
    // Without a recommended price the current one stays: "???" is no price
    // to hand back to the menu.
    const std::optional<TenthsPrice> price = recommendedAsCurrentPrice(m_recommendedPrice->text());
    if (price) {
        // When the recommended price had to be rounded to tenths, the user is told before it
        // replaces the current price.
        if (price->rounded)
            showMessage(this, u"Cena byla zaokrouhlena na desítky halířů."_s, u"Halíře."_s,
                        MessageIcon::None);
        m_currentPrice->setText(price->text);
        refreshResults();
    }
    focusGrid();
}

void RecipeEditor::beginPriceEdit()
{
    if (!m_currentPrice->isReadOnly())
        return;
    // The text before editing is kept so that Esc or losing focus can restore it.
    m_priceBeforeEdit = m_currentPrice->text();
    m_currentPrice->setReadOnly(false);
    m_currentPrice->setFocus();
    m_currentPrice->selectAll();
}

void RecipeEditor::endPriceEdit(bool store)
{
    if (m_currentPrice->isReadOnly())
        return;
    if (store) {
        // Enter stores the typed value in the display format. Text that cannot be read as a number
        // becomes "0", and without storing the earlier text returns.
        const std::optional<long double> typed = shownValue(m_currentPrice->text());
        m_priceBeforeEdit = typed ? resultText(*typed) : u"0"_s;
    }
    m_currentPrice->setText(m_priceBeforeEdit);
    m_currentPrice->setReadOnly(true);
    refreshResults();
}

// Moves the current cell off columns the user does not edit. Moving right from Code into Name
// lands on Quantity; moving left from Quantity into UnitPrice lands on Code. Entering Cost from an
// earlier column of the same row jumps to the next row's Code, staying on the last row at the end,
// and any other entry into Cost goes to Quantity.
void RecipeEditor::adjustCell(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_updating || !current.isValid())
        return;
    const int previousColumn = previous.isValid() ? previous.column() : RecipeLine::Code;
    int row = current.row();
    int column = current.column();
    if (column >= RecipeLine::Name && column <= RecipeLine::UnitPrice) {
        column = previousColumn > column ? RecipeLine::Code : RecipeLine::Quantity;
    } else if (column == RecipeLine::Cost) {
        if (previousColumn < RecipeLine::Cost && previous.row() == row) {
            row = qMin(row + 1, m_model->rowCount() - 1);
            column = RecipeLine::Code;
        } else {
            column = RecipeLine::Quantity;
        }
    }
    // Quantity is reachable only on a line whose material was found. Otherwise the cell goes back
    // to Code.
    if (column == RecipeLine::Quantity && m_model->line(row).name.isEmpty())
        column = RecipeLine::Code;
    if (row != current.row() || column != current.column()) {
        // m_updating keeps the currentChanged signal from this move from running adjustCell again.
        m_updating = true;
        m_grid->setCurrentIndex(m_model->index(row, column));
        m_updating = false;
    }
}

void RecipeEditor::finishCellEdit()
{
    // Moving the keyboard to the grid commits an open cell editor.
    QWidget *focus = QApplication::focusWidget();
    // Only a widget inside the grid, such as a cell editor, is affected. Focus elsewhere is left
    // where it is.
    if (focus && focus != m_grid && m_grid->isAncestorOf(focus))
        m_grid->setFocus();
}

void RecipeEditor::focusGrid(int row, int column)
{
    // A row out of range only gives the grid focus and leaves the current cell as it is.
    if (row >= 0 && row < m_model->rowCount()) {
        m_updating = true;
        m_grid->setCurrentIndex(m_model->index(row, column));
        m_updating = false;
    }
    m_grid->setFocus();
}

bool RecipeEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_currentPrice) {
        // Clicking or tabbing into the price field opens it for editing. Leaving it by focus alone
        // restores the earlier text.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
            beginPriceEdit();
        else if (event->type() == QEvent::FocusOut)
            endPriceEdit(false);
    }
    if ((watched == m_coefficient || watched == m_currentPrice) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter stores the price and Esc restores it; both return to the grid. The key is consumed
        // so that QDialog does not treat Esc as a close or Enter as accept.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            if (watched == m_currentPrice)
                endPriceEdit(key != Qt::Key_Escape);
            focusGrid();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Esc and the window's close button both come here, and the dialog closes only when askToClose
// agrees.
void RecipeEditor::reject()
{
    if (askToClose())
        QDialog::reject();
}

void RecipeEditor::closeEvent(QCloseEvent *event)
{
    // A window closed by the system asks like Esc; reject() decides.
    event->ignore();
    reject();
}

bool RecipeEditor::askToClose()
{
    finishCellEdit();
    const auto answer = showMessage(this, u"Uložit změny?"_s, u"Normy"_s, MessageIcon::Question,
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // No closes without saving and leaves m_result empty. Yes saves and, on success, accepts the
    // dialog itself. Cancel or a failed save keeps the window open, which is why this still
    // returns false after Yes.
    if (answer == QMessageBox::No)
        return true;
    if (answer == QMessageBox::Yes && save())
        QDialog::accept();
    return false;
}

bool RecipeEditor::save()
{
    // A faulty line and column receive focus, so the user lands on the cell to correct.
    const RecipeCheck check = checkRecipe(m_model->lines());
    if (check.fault) {
        showMessage(this, u"Nesprávný kód nebo nepsprávné množství."_s, u"Neplatný záznam"_s,
                    MessageIcon::Error);
        focusGrid(check.fault->line, check.fault->column);
        return false;
    }
    const QString path = m_normsFolder + (m_mode == Mode::Dish ? u"njidla.nrm"_s : u"nsurov.nrm"_s);
    // Only this recipe's block is replaced, in the file chosen by the mode.
    const FileWriteResult written
        = m_mode == Mode::Dish ? replaceDishNorm(path, DishNorm{m_dishCode, check.entries})
                               : replaceMaterialNorm(path, MaterialNorm{m_materialCode, check.entries});
    if (!written.ok()) {
        // The recipe stays on screen, so nothing typed is lost.
        reportWriteFailure(this, path, written);
        return false;
    }
    // A price no record can hold is no price: the one the editor opened with stays.
    const std::optional<long double> current = shownValue(m_currentPrice->text());
    // The price must survive conversion to float. A typed value such as 1e40 becomes infinite
    // there, so the price the editor opened with is returned instead.
    const bool storable = current && std::isfinite(float(*current));
    // The line count lets the material editor set or clear the composite mark.
    m_result = RecipeOutcome{storable ? double(*current) : m_openedPrice, int(check.entries.size())};
    return true;
}

} // namespace Talirex
