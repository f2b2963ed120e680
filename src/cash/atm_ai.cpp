/*
 * Runs one customer's visit as a small state machine in Update, steered by Move, waiting and
 * Return. SetTargedC starts the walk; on arrival the customer turns to the machine, and after a
 * delay AcceptOffer starts the wait and asks for the next customer. When WaitTime runs out,
 * Withdrawal pays the fee, pauses and sends the customer to the exit, where arriving with Return
 * set destroys it. The cash amount only sets the fee: the machine's own balance is not touched.
 */
#include "cash/atm_ai.h"

#include <algorithm>
#include <cmath>

#include "cash/atm_customer_manager.h"
#include "cash/cash_links.h"
#include "cash/counter.h"
#include "core/bank_info.h"
#include "core/money_ledger.h"
#include "core/money_move.h"
#include "core/score_manager.h"
#include "platform/core/scene.h"
#include "platform/media/animator.h"
#include "platform/nav/nav_mesh_agent.h"

namespace vk {

namespace {

constexpr float kTurnSeconds = 1.0f;
constexpr float kOfferMin = 3.0f;
constexpr float kOfferMax = 4.0f;
constexpr float kPaySeconds = 2.0f;

// Leaves height out, so a target placed above or below the customer's own origin can still be
// reached.
float FlatDistance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Whether the path left is at most `limit`, without measuring a path plainly longer than that.
bool PathLeftAtMost(const NavMeshAgent& agent, float limit) {
    // nextafter gives the next float above the limit, so a strict "below" test also accepts a path
    // of exactly that length. Infinity has no float above it and is compared directly.
    if (std::isinf(limit)) return agent.remainingDistance() <= limit;
    return agent.RemainingDistanceBelow(std::nextafter(limit, INFINITY));
}

}  // namespace

void ATM_AI::Awake() {
    agent_ = gameObject().GetComponent<NavMeshAgent>();
    if (!animator) {
        if (Transform* first = transform().GetChild(0)) {
            animator = first->gameObject().GetComponent<Animator>();
        }
    }
    startp = transform().position();
    // An empty CashArr keeps the amount already set on the component.
    if (!CashArr.empty()) {
        amount =
            CashArr[static_cast<std::size_t>(random().Range(0, static_cast<int>(CashArr.size())))];
    }
    // The fee is fixed here for the whole visit: an amount of 500 gives 25. A negative amount
    // counts as 0, so the fee cannot turn into a payout.
    perentage = cash::PercentOf(std::max(amount, 0), kFeePercent);
}

void ATM_AI::SetTargedC(GameObject* pos, int /*CounterNum*/) {
    if (!pos || !agent_) return;
    agent_->SetDestination(pos->transform().position());
    if (animator) animator->SetBool("isWalking", true);
    Move = true;
}

void ATM_AI::SetTargedReturn() {
    if (animator) animator->Play("Grab");
    StartCoroutine(Withdrawal(), "Withdrawal");
}

void ATM_AI::AcceptOffer() {
    waiting = true;
    auto* spawner = scene().Instance<ATMCustomerManager>();
    // Each customer calls the next one here, which keeps the stream going without a timer. If the
    // bank admits nobody at this moment, this customer brings no successor.
    if (spawner && spawner->CustomersAdmitted()) spawner->spawnNewC();
}

bool ATM_AI::Arrived() const {
    // While a path is still being worked out, its remaining distance says nothing about arrival.
    if (!agent_ || agent_->pathPending()) return false;
    // The floor of 0.05 matters for a stopping distance of 0, which would otherwise demand an
    // exact hit.
    const float stop = std::max(agent_->stoppingDistance, 0.05f);
    return FlatDistance(transform().position(), agent_->destination()) <= stop ||
           (agent_->hasPath() && PathLeftAtMost(*agent_, stop));
}

void ATM_AI::Update() {
    if (Move && Arrived()) {
        // Return tells the two walks apart: set, this is the exit; clear, it is the machine.
        if (Return) {
            Move = false;
            scene().Destroy(gameObject());
            return;
        }
        ArrivedAtMachine();
    }
    if (waiting) {
        if (WaitTime > 0.0f) {
            WaitTime -= scene().clock().deltaTime();
        } else if (!Return) {
            // Cleared before the withdrawal starts, or each later frame would start another one
            // until Return is set.
            waiting = false;
            SetTargedReturn();
        }
    }
}

void ATM_AI::ArrivedAtMachine() {
    // Without this, every frame spent standing at the machine would count as a new arrival and
    // schedule another AcceptOffer.
    Move = false;
    if (animator) {
        animator->SetBool("isWalking", false);
        animator->Play("Grab");
    }
    auto* spawner = scene().Instance<ATMCustomerManager>();
    if (GameObject* facing = spawner ? spawner->AtmAiRotatiion : nullptr) {
        Transform* body = &transform();
        TweenOptions turn;
        turn.duration = kTurnSeconds;
        turn.ease = Ease::InOutQuad;
        turn.target = body;
        scene().tweens().Rotation([body] { return body->rotation(); },
                                  [body](Quat q) { body->SetRotation(q); },
                                  facing->transform().rotation(), turn);
    }
    // The shortest delay, 3 s, outlasts the 1 s turn, so the customer's turn has time to finish
    // before the wait begins.
    Invoke([this] { AcceptOffer(); }, random().Range(kOfferMin, kOfferMax), "AcceptOffer");
}

void ATM_AI::PayFee() {
    const MoneyScope fee(scene(), "AtmFee", this, perentage);
    auto* spawner = scene().Instance<ATMCustomerManager>();
    Counter* vault = spawner ? spawner->Vault : nullptr;
    if (!vault) return;
    // A full vault takes nothing, and the visit earns nothing.
    vault->CanDeposit(perentage);
    if (!vault->Depositlimit) return;
    // The money moves first; points and tax are booked only when it has moved, so they never count
    // a fee the vault did not get.
    if (MoveMoney(scene(), nullptr, vault, perentage, MoneyReason::Fee) != MoneyMoveResult::Moved)
        return;
    if (auto* score = scene().Instance<ScoreManager>())
        score->AddPoints(static_cast<float>(perentage));
    if (auto* ledger = scene().Instance<BankInfo>()) ledger->AddAtmTax(perentage);
}

Routine ATM_AI::Withdrawal() {
    // Paid before the pause, so the fee stands even if the customer is removed during it.
    PayFee();
    co_await WaitForSeconds(kPaySeconds);
    // Needed along with Move: otherwise Update would take the end of this walk for a second
    // arrival at the machine.
    Return = true;
    auto* spawner = scene().Instance<ATMCustomerManager>();
    if (spawner && spawner->endPos && agent_)
        agent_->SetDestination(spawner->endPos->transform().position());
    if (animator) animator->SetBool("isWalking", true);
    Move = true;
}

void ATM_AI::Reflect(TypeBuilder<ATM_AI>& t) {
    t.field("CashArr", &ATM_AI::CashArr)
        .field("amount", &ATM_AI::amount)
        .field("perentage", &ATM_AI::perentage)
        .field("WaitTime", &ATM_AI::WaitTime)
        .field("Move", &ATM_AI::Move)
        .field("waiting", &ATM_AI::waiting)
        .field("Return", &ATM_AI::Return)
        .field("startp", &ATM_AI::startp)
        .field("animator", &ATM_AI::animator)
        .op("SetTargedC", &ATM_AI::SetTargedC)
        .op("SetTargedReturn", &ATM_AI::SetTargedReturn)
        .op("AcceptOffer", &ATM_AI::AcceptOffer);
}

}  // namespace vk
