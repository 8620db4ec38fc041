#pragma once

#include "core/records/materialcode.h"
#include "core/records/materialfile.h"
#include "core/records/recipelines.h"
#include "editorsupport.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Talirex {

class MaterialPicker;
class RecipeGridModel;

// The recipe (norm) of one item: the raw materials one portion of a dish,
// or one unit of a composite raw material, is made of. It shows what a
// portion costs, the price a chosen margin coefficient recommends, the
// margin and profit at both prices, and saves the item's block in its norm
// file when the user closes it with Yes. One editor serves the whole run;
// the coefficient keeps what the user typed.
class RecipeEditor : public QDialog
{
    Q_OBJECT
public:
    // normsFolder: the workplace's Normy folder (njidla.nrm, nsurov.nrm);
    // currentMaterials: the raw-material editor's rows as they stand,
    // saved or not, asked anew whenever a code is looked up.
    RecipeEditor(const QString &normsFolder, std::function<QList<RawMaterial>()> currentMaterials,
                 QWidget *parent = nullptr);
    ~RecipeEditor() override;

    // A dish's recipe (code 1..9999, else nothing opens); nothing on Cancel.
    std::optional<RecipeOutcome> editDishRecipe(int code, const QString &name, double price);
    // A composite raw material's recipe; it may use no composite raw
    // material (one that has a recipe, or this one).
    std::optional<RecipeOutcome> editMaterialRecipe(const MaterialCode &code, const QString &name,
                                                    double price);

    // Esc and the window's close button ask whether to save.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Mode { Dish, Material };

    std::optional<RecipeOutcome> edit();
    void reset(const QString &caption, double price);
    void loadLines(const std::optional<QList<NormEntry>> &entries);
    QList<MaterialCode> excludedMaterials() const;
    // Shows why the norm file cannot be read now; true when there was a reason.
    bool refuseUnreadable(const std::optional<QString> &problem);

    void applyCodeRule(int row);
    void recomputeLine(int row);
    void recomputeTotal();
    void refreshResults();

    void insertLine();
    void deleteLine();
    void pickMaterial();
    void recommendedToCurrentPrice();
    void beginPriceEdit();
    void endPriceEdit(bool store);
    void adjustCell(const QModelIndex &current, const QModelIndex &previous);
    void finishCellEdit();
    void focusGrid(int row = -1, int column = -1);

    bool askToClose();
    bool save();

    QString m_normsFolder;
    std::function<QList<RawMaterial>()> m_currentMaterials;
    Mode m_mode = Mode::Dish;
    quint16 m_dishCode = 0;
    MaterialCode m_materialCode;
    QList<MaterialCode> m_composites; // of nsurov.nrm when the editing began
    std::optional<RecipeOutcome> m_result;
    bool m_updating = false;
    QString m_priceBeforeEdit;
    double m_openedPrice = 0;

    RecipeGridModel *m_model;
    QTableView *m_grid;
    QLabel *m_totalCost;
    QLineEdit *m_coefficient;
    QLabel *m_recommendedPrice;
    QLabel *m_recommendedProfit;
    QLineEdit *m_currentPrice;
    QLabel *m_currentMargin;
    QLabel *m_currentProfit;
    QPushButton *m_toCurrentButton;
    MaterialPicker *m_picker;
};

} // namespace Talirex
