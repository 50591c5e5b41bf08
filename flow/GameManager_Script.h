#pragma once
// The level controller: sets each level up, creates each new food, keeps the running coin total
// and the stars, and ends the level when both challenges are met or the throws are used up.
#include <cstdint>
#include <vector>

#include "flow/DesafiosTxt.h"
#include "platform/Animator.h"
#include "platform/Behaviour.h"

namespace df {

class GameManager_Script : public Behaviour {
public:
    static inline Ref<GameManager_Script> instance;

    std::vector<DesafiosTxt> desafiosList;  // one entry per level, designer data
    Ref<GameObject> posDireita, posEsquerda, posCima, posBaixo;  // bounds of the food's spawn area
    int32_t desafioNumLevelOndeEstou = 0;
    int32_t desafioNum1 = 0, desafioNum2 = 0;  // catches still needed; 0 or less: met
    bool foodEmCena = false;
    int32_t numJogadas = 0;                 // throws left, counting the food in play
    std::vector<Template> foodPrefab;       // food templates by food id 0..52
    bool jogoExecutando = true;
    bool travaPontos = false;               // scoring lock while a catch is handled
    int32_t moedasIntSave = 0;              // running coin total of the level
    int32_t moedasInicioLevel = 0;          // the stored balance when the level started
    Ref<GameObject> telaWL;                 // the end panel
    Ref<GameObject> tela;                   // the challenge panel
    Ref<Animator> animCont;                 // the countdown's animation player
    int32_t estrelasNum = 0;
    int32_t estrelasEspecial = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Carrega(Scene cena, LoadSceneMode modo);

    void PegaDados();
    void StartGame();
    void LiberaCOntagem();
    void NascFood();
    void YouWin();
    void YouLose();
    void Novamente();
    void Avancar();
    void Voltar();
    void ReIniciaJogoPublicidade();
    void DestravaPontosFood();
    Routine DestravaTempo();

    // Challenges.
    void ListaAdd();
    void DesafioDeFase(int32_t fase);

    DF_FIELDS(desafiosList, posDireita, posEsquerda, posCima, posBaixo, desafioNumLevelOndeEstou, desafioNum1,
              desafioNum2, foodEmCena, numJogadas, foodPrefab, jogoExecutando, travaPontos, moedasIntSave, moedasInicioLevel,
              telaWL,
              tela, animCont, estrelasNum, estrelasEspecial)
    DF_STATICS(instance)
    DF_OPERATIONS(LiberaCOntagem, NascFood, YouLose, Novamente, Avancar, Voltar, ReIniciaJogoPublicidade,
                  DestravaPontosFood)

private:
    // The level's end, as it was when play stopped: its build index, its stars, the coins it earned,
    // the catches still needed and its end panel.
    Routine TempoChamarTelaWin(int fase, int32_t estrelas, bool estrelaCeu, int32_t moedasGanhas, Ref<GameObject> painel);
    Routine TempoChamarTelaLose(int32_t faltam1, int32_t faltam2, Ref<GameObject> painel);

    int32_t guardaDesafioNum1 = 0, guardaDesafioNum2 = 0;  // counts left at the loss
    int32_t numJogadasTela = 0;                           // throws shown: the food in hand not counted
    bool fezDesafio1 = false, fezDesafio2 = false;        // the challenge's star was given
};

}  // namespace df
